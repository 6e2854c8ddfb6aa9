#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"

namespace halvex {

void showManageGroupsDialog(ProviderContainer&, QWidget*) {}

QCoro::Task<std::optional<ProjectorGroup>> showGroupEditorDialog(ProviderContainer&, QWidget*,
                                                                 std::optional<ProjectorGroup>) {
  co_return std::nullopt;
}

}  // namespace halvex
