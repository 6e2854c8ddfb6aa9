#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/custom_command.h"
#include "ui/dialogs/dialog_frame.h"
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_form.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace halvex {

class ElidedLabel;

// "添加命令" / "编辑命令": a name and a command text; shows the OSC address as it is typed
// and refuses a name whose slug another command has. Saves through the custom command holder
// and stays open when the holder refuses.
class CustomCommandDialog : public DialogFrame {
  Q_OBJECT
 public:
  CustomCommandDialog(ProviderContainer& container, QWidget* from, std::optional<CustomCommand> command);

  QLineEdit* nameField() const { return _nameCtrl; }
  QLineEdit* commandField() const { return _cmdCtrl; }
  QLabel* nameError() const { return _nameError; }
  QLabel* commandError() const { return _cmdError; }
  ElidedLabel* addressLine() const { return _address; }
  QPushButton* confirmButton() const { return _confirm; }
  QPushButton* cancelButton() const { return _cancel; }
  const CustomCommandForm& form() const { return _form; }

  // Set once the holder took the command; shared so the opener can read it after the
  // dialog is gone.
  std::shared_ptr<std::optional<CustomCommand>> savedCommand() const { return _saved; }

  // Adds or updates; true when the holder took it (and the dialog closes).
  bool _submit();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _rebuild();

  ProviderContainer& _container;
  std::optional<CustomCommand> _command;
  CustomCommandForm _form;
  QLineEdit* _nameCtrl;
  QLineEdit* _cmdCtrl;
  QLabel* _nameError;
  QLabel* _cmdError;
  ElidedLabel* _address;
  QPushButton* _cancel;
  QPushButton* _confirm;
  std::shared_ptr<std::optional<CustomCommand>> _saved = std::make_shared<std::optional<CustomCommand>>();
};

}  // namespace halvex
