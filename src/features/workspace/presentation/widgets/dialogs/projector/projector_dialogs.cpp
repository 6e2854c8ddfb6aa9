/*
 * Opens the projector dialogs, each created on the heap, set to delete itself on closing and shown
 * with openModal. The functions return while the dialog is still open, so results arrive later
 * through signals. Editing is the one case wired here: its saved signal leads to updateNode on the
 * workspace notifier. The shorter overloads pass default settings to the longer ones.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"

#include <QPointer>

#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/dialogs/projector/add_projector_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/projector/brightness_control_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/projector/edit_projector_dialog.h"

namespace halvex {

AddProjectorDialog* showAddProjectorDialog(ProviderContainer& container, QWidget* from, QStringList existingIps) {
  return showAddProjectorDialog(container, from, std::move(existingIps), AddProjectorDialogSettings{});
}

AddProjectorDialog* showAddProjectorDialog(ProviderContainer&, QWidget* from, QStringList existingIps,
                                           AddProjectorDialogSettings settings) {
  auto* dialog = new AddProjectorDialog(from, std::move(existingIps), std::move(settings));
  // The returned pointer dangles once the dialog has closed; a caller that keeps it longer needs a
  // QPointer.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->openModal();
  return dialog;
}

void showEditProjectorDialog(ProviderContainer& container, QWidget* from, ProjectorNode node) {
  WorkspaceNotifier& workspace = container.read(workspaceProvider);
  // Leaves out the node's own address, so that saving with the address unchanged is not refused as
  // a duplicate.
  QSet<QString> otherIps;
  for (const ProjectorNode& n : workspace.state())
    if (n.ipAddress != node.ipAddress) otherIps.insert(n.ipAddress);
  // Copied before node is moved into the dialog on the next line; the lambda needs it after that.
  const QString id = node.id;
  auto* dialog = new EditProjectorDialog(from, std::move(node), std::move(otherIps));
  // The container is the context object, so the connection ends with it. The notifier is read
  // again at the time of saving instead of being held by reference while the dialog is open.
  QObject::connect(dialog, &EditProjectorDialog::saved, &container,
                   [&container, id](const QString& ip, const QString& login, const QString& password) {
                     container.read(workspaceProvider).updateNode(id, ip, login, password);
                   });
  container.watch(workspaceProvider, dialog);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->openModal();
}

void showBrightnessDialog(ProviderContainer& container, QWidget* from, ProjectorNode node) {
  showBrightnessDialog(container, from, std::move(node), BrightnessDialogSettings{});
}

void showBrightnessDialog(ProviderContainer&, QWidget* from, ProjectorNode node, BrightnessDialogSettings settings) {
  auto* dialog = new BrightnessControlDialog(from, std::move(node), settings);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->openModal();
}

}  // namespace halvex
