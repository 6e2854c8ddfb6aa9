#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"


namespace halvex {

namespace {
template <class D>
D* openOwned(D* dialog) {
  // Nobody has to delete the dialog: closing it does. A returned pointer is therefore good only
  // until then, and a caller that keeps it longer needs a guarded one.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->openModal();
  return dialog;
}
}  // namespace

ScanDialog* showScanDialog(ProviderContainer& container, QWidget* from) {
  return showScanDialog(container, from, ScanDialogSettings{});
}

ScanDialog* showScanDialog(ProviderContainer&, QWidget* from, ScanDialogSettings settings) {
  return openOwned(new ScanDialog(from, std::move(settings)));
}

AddComputerDialog* showAddComputerDialog(ProviderContainer&, QWidget* from, QStringList existingIps) {
  return openOwned(new AddComputerDialog(from, {.existingIps = std::move(existingIps)}));
}

AddComputerDialog* showEditComputerDialog(ProviderContainer&, QWidget* from, const ComputerNode& record) {
  return openOwned(new AddComputerDialog(from, {.initialIp = record.ipAddress,
                                                .initialName = record.name,
                                                .initialMac = record.macAddress,
                                                .initialNotes = record.notes}));
}

}  // namespace halvex
