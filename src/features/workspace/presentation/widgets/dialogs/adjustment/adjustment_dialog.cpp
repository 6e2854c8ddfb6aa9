/*
 * Sets up the link to one projector and gives derived dialogs a guarded way to send over it. The
 * link is made in the constructor, so derived constructors can already use it; done() shuts _send
 * off before the dialog closes.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_dialog.h"

#include "ui/controls/sleek_stepper_input.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_widgets.h"

namespace halvex {

AdjustmentDialog::AdjustmentDialog(QWidget* from, const QString& title, QSize size, ProjectorNode node,
                                   AdjustmentDialogSettings settings)
    : DialogFrame(from, title, size),
      _settings(std::move(settings)) {
  const ProjectorAccess access{node.ipAddress, node.port, node.login, node.password};
  // Reads the member, since the settings parameter has already been moved from.
  _link = _settings.link ? _settings.link(access) : std::make_shared<AdjustmentLink>(access, _settings.timeouts);
  setFixedSize(size);
  setFocusPolicy(Qt::ClickFocus);
  addHeaderCloseButton(this);
}

void AdjustmentDialog::showEvent(QShowEvent* event) {
  DialogFrame::showEvent(event);
  // Not the first field: a focused field would not show the values the load brings.
  setFocus(Qt::OtherFocusReason);
}

void AdjustmentDialog::useSettingsTimers() {
  if (!_settings.timers) return;
  for (auto* stepper : findChildren<SleekStepperInput*>()) stepper->setTimerFactory(_settings.timers);
}

void AdjustmentDialog::done(int result) {
  // Must come before the base call, during which a field can lose focus and try to send.
  _closing = true;
  DialogFrame::done(result);
  // Deletion waits for the event loop, so code still running in this dialog can return first.
  deleteLater();
}

void AdjustmentDialog::_send(const QString& command) {
  if (_closing) return;
  _link->send(command);
}

}  // namespace halvex
