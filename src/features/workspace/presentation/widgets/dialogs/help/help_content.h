#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace halvex::help {

// The shortcut list, a fixed text (not derived from the key tables it describes).
struct ShortcutRow {
  QStringList keys;
  QString description;
};
struct ShortcutSection {
  QString title;
  QList<ShortcutRow> rows;
};
QList<ShortcutSection> shortcutSections();

// The tutorial page, element by element.
enum class TutorialKind { heading, subtitle, notice, sectionTitle, step, bullet, image, warning };
struct TutorialElement {
  TutorialKind kind;
  QString text;        // the image's resource path for images
  QStringList lines;   // the notice box's lines
};
QList<TutorialElement> tutorialElements();

}  // namespace halvex::help
