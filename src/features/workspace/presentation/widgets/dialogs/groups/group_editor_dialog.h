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

}  // namespace halvex
