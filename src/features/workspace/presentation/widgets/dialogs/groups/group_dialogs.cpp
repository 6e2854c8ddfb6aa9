/*
 * Opens the two group dialogs, each of which deletes itself on closing. The list is shown without
 * waiting for its end, while the editor is a coroutine that hands the saved group, or none, to its
 * caller.
 */
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"

#include <QPointer>
#include <memory>

#include "features/workspace/presentation/widgets/dialogs/groups/group_editor_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/groups/manage_groups_dialog.h"

namespace halvex {

void showManageGroupsDialog(ProviderContainer& container, QWidget* from) {
  auto* dialog = new ManageGroupsDialog(container, from);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->openModal();
}

QCoro::Task<std::optional<ProjectorGroup>> showGroupEditorDialog(ProviderContainer& container, QWidget* from,
                                                                 std::optional<ProjectorGroup> existing) {
  auto* dialog = new GroupEditorDialog(container, from, std::move(existing));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The dialog may be gone when run() completes: take its result as it closes.
  auto saved = std::make_shared<std::optional<ProjectorGroup>>();
  // The lambda shares ownership of the optional, so the value outlives the dialog. After a cancel
  // it copies an empty one.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, saved] { *saved = dialog->saved(); });
  co_await dialog->run();
  co_return *saved;
}

}  // namespace halvex
