#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <optional>

#include "core/state/provider_container.h"
#include "features/workspace/domain/projector_group.h"
#include "ui/dialogs/dialog_frame.h"

class QPushButton;

namespace halvex {

// "管理分组": the groups with their projector counts; new, edit and delete.
class ManageGroupsDialog : public DialogFrame {
  Q_OBJECT
 public:
  ManageGroupsDialog(ProviderContainer& container, QWidget* from);

  QPushButton* newGroupButton() const { return _newGroup; }
  // The row widgets in list order ("GroupRow:<id>", with "EditGroup:<id>" and "DeleteGroup:<id>").
  QList<QWidget*> rows() const;

 private:
  void _rebuild();
  static QCoro::Task<> _openEditor(QPointer<ManageGroupsDialog> dialog, std::optional<ProjectorGroup> existing);
  static QCoro::Task<> _delete(QPointer<ManageGroupsDialog> dialog, ProjectorGroup group);

  QPointer<ProviderContainer> _container;
  QPushButton* _newGroup;
  QWidget* _list;
  QWidget* _scroll;
  QWidget* _empty;
};

}  // namespace halvex
