#pragma once

#include <QList>
#include <QMenu>

#include "features/workspace/presentation/widgets/canvas/group_menu_entry.h"

namespace halvex {

// A projector card's context menu, not yet shown; it deletes itself once closed. Choosing an
// entry closes the menu, then emits what the operator asked for. A listener that opens a dialog
// connects queued, so the dialog comes once the menu is gone.
class ProjectorCardMenu : public QMenu {
  Q_OBJECT
 public:
  // `groupSelectable`: the projector has a group, so "选择分组中所有" is enabled.
  ProjectorCardMenu(bool groupSelectable, const QList<GroupMenuEntry>& groupEntries, QWidget* parent = nullptr);

 Q_SIGNALS:
  void editRequested();
  void brightnessRequested();
  void colorCorrectionRequested();
  void geometryRequested();
  void webPageRequested();
  void selectGroupRequested();
  // A group entry of the submenu, by the group's id.
  void groupChosen(const QString& groupId);
  void newGroupRequested();
  void removeFromGroupRequested();
  void deleteRequested();

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace halvex
