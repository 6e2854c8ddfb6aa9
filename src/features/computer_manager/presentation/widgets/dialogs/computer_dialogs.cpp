/*
 * Creates the view's dialogs and opens each without blocking, so the functions return before the
 * operator has answered and results come only through the callbacks.
 */
#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"

#include "features/computer_manager/presentation/widgets/dialogs/add_computer_dialog.h"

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

void showScanDialog(ProviderContainer& container, QWidget* from, std::function<void(QList<ComputerNode>)> onAdd) {
  // The fourth argument selects the overload below; without it this call would be recursive.
  showScanDialog(container, from, std::move(onAdd), ScanDialogSettings{});
}

ScanDialog* showScanDialog(ProviderContainer&, QWidget* from, std::function<void(QList<ComputerNode>)> onAdd,
                           ScanDialogSettings settings) {
  return openOwned(new ScanDialog(from, std::move(onAdd), std::move(settings)));
}

void showAddComputerDialog(ProviderContainer&, QWidget* from, QStringList existingIps,
                           std::function<void(QString, QString, QString, QString)> onSubmit) {
  // With initialIp left out the dialog is in add mode, where the duplicate check applies.
  openOwned(new AddComputerDialog(from, {.existingIps = std::move(existingIps), .onSubmit = std::move(onSubmit)}));
}

AddComputerDialog* showEditComputerDialog(ProviderContainer&, QWidget* from, const ComputerNode& record,
                                          std::function<void(QString, QString, QString, QString)> onSubmit) {
  // Passing initialIp, even an empty one, is what switches the dialog to edit mode.
  return openOwned(new AddComputerDialog(from, {.initialIp = record.ipAddress,
                                                .initialName = record.name,
                                                .initialMac = record.macAddress,
                                                .initialNotes = record.notes,
                                                .onSubmit = std::move(onSubmit)}));
}

}  // namespace halvex
