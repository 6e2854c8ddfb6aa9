#pragma once

#include <QList>
#include <QPointer>
#include <optional>

#include "core/state/provider_container.h"
#include "features/workspace/domain/projector_group.h"
#include "ui/dialogs/dialog_frame.h"

class QAbstractButton;
class QPushButton;

namespace halvex {

class FormField;

// "新建分组" / "编辑分组": the name, with its OSC address derived from it, and a palette
// colour. Saving adds or updates the group in the workspace and closes with it as `saved()`.
class GroupEditorDialog : public DialogFrame {
  Q_OBJECT
 public:
  GroupEditorDialog(ProviderContainer& container, QWidget* from, std::optional<ProjectorGroup> existing);

  const std::optional<ProjectorGroup>& saved() const { return _saved; }
  quint32 currentColor() const { return _color; }
  FormField* nameField() const { return _name; }
  // The sixteen swatches in palette order.
  const QList<QAbstractButton*>& swatches() const { return _swatches; }
  QPushButton* saveButton() const { return _saveButton; }
  QPushButton* cancelButton() const { return _cancel; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _chooseColor(quint32 color);
  void _save();

  QPointer<ProviderContainer> _container;
  std::optional<ProjectorGroup> _existing;
  std::optional<ProjectorGroup> _saved;
  quint32 _color;
  FormField* _name;
  QList<QAbstractButton*> _swatches;
  QPushButton* _cancel;
  QPushButton* _saveButton;
};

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
