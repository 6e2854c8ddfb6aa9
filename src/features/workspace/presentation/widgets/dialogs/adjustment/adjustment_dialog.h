#pragma once

#include "core/services/adjustment_link.h"
#include "features/workspace/domain/projector_node.h"
#include "ui/dialogs/dialog_frame.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_settings.h"

namespace halvex {

// What the colour and geometry dialogs share: the link to their one projector, the close
// button, and the close that ends everything: once closing, nothing more is sent (a field
// losing its focus as the dialog goes would otherwise send its value) and the dialog
// deletes itself.
class AdjustmentDialog : public DialogFrame {
  Q_OBJECT
 public:
  AdjustmentDialog(QWidget* from, const QString& title, QSize size, ProjectorNode node,
                   AdjustmentDialogSettings settings);

  bool isClosing() const { return _closing; }
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  // Hands the settings' timers to every stepper field (call once the controls exist).
  void useSettingsTimers();
  void _send(const QString& command);

  std::shared_ptr<AdjustmentLink> _link;
  AdjustmentDialogSettings _settings;
  bool _closing = false;
};

}  // namespace halvex
