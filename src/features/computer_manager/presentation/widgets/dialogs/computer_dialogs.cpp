#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"

namespace halvex {

void showScanDialog(ProviderContainer&, QWidget*, std::function<void(QList<ComputerNode>)>) {}
void showAddComputerDialog(ProviderContainer&, QWidget*, QStringList, std::function<void(QString, QString, QString, QString)>) {}

}  // namespace halvex
