/*
 * Creates the correction dialogs and opens them over the caller's window. The forms without
 * settings pass default ones to the full forms and ignore the returned dialog, which nobody has to
 * free.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_dialogs.h"

#include "features/workspace/presentation/widgets/dialogs/adjustment/color_correction_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/geometry_correction_dialog.h"

namespace halvex {

// The fourth argument selects the overload that takes settings; without it this function would
// call itself.
void showColorCorrectionDialog(ProviderContainer& container, QWidget* from, ProjectorNode node) {
  showColorCorrectionDialog(container, from, std::move(node), AdjustmentDialogSettings{});
}

void showGeometryCorrectionDialog(ProviderContainer& container, QWidget* from, ProjectorNode node) {
  showGeometryCorrectionDialog(container, from, std::move(node), AdjustmentDialogSettings{});
}

// The dialogs talk to their projector directly and need nothing of the container.
ColorCorrectionDialog* showColorCorrectionDialog(ProviderContainer&, QWidget* from, ProjectorNode node,
                                                 AdjustmentDialogSettings settings) {
  // No owner is recorded here: the dialog deletes itself on closing, so a caller must not delete
  // the returned pointer or use it after that.
  auto* dialog = new ColorCorrectionDialog(from, std::move(node), std::move(settings));
  dialog->openModal();
  return dialog;
}

GeometryCorrectionDialog* showGeometryCorrectionDialog(ProviderContainer&, QWidget* from, ProjectorNode node,
                                                       AdjustmentDialogSettings settings) {
  auto* dialog = new GeometryCorrectionDialog(from, std::move(node), std::move(settings));
  dialog->openModal();
  return dialog;
}

}  // namespace halvex
