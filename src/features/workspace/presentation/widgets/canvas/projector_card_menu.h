#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace halvex {

// One entry of the card's group submenu.
struct GroupMenuEntry {
  enum class Kind { group, divider, newGroup, removeFromGroup };
  Kind kind = Kind::group;
  QString caption;
  QColor color;          // the group's dot
  bool current = false;  // the projector's own group: a check mark
  std::function<void()> action;
};

// What the card's context menu does; the canvas fills it for one projector.
struct ProjectorCardActions {
  std::function<void()> onEdit, onBrightness, onColorCorrection, onGeometry, onOpenWebPage, onDelete;
  std::function<void()> onSelectGroup;  // empty when the projector has no group: the entry is disabled
  std::function<QList<GroupMenuEntry>()> groupMenuBuilder;
};

// The card's context menu, not yet shown; it deletes itself once closed. Every entry closes the
// menu first and runs its action at the next turn of the event loop.
QMenu* createProjectorCardMenu(QWidget* parent, const ProjectorCardActions& actions);

}  // namespace halvex
