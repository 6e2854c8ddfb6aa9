#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_dialogs.h"

namespace halvex {

void showColorCorrectionDialog(ProviderContainer&, QWidget*, ProjectorNode) {}
void showGeometryCorrectionDialog(ProviderContainer&, QWidget*, ProjectorNode) {}

}  // namespace halvex
