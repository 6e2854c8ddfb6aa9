#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"

namespace halvex {

void showAddProjectorDialog(ProviderContainer&, QWidget*, QStringList, std::function<void(QList<QVariantMap>)>) {}
void showEditProjectorDialog(ProviderContainer&, QWidget*, ProjectorNode) {}
void showBrightnessDialog(ProviderContainer&, QWidget*, ProjectorNode) {}

}  // namespace halvex
