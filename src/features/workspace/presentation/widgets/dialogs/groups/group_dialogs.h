#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/projector_group.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace halvex {

// "管理分组", modal over the window of `from`.
void showManageGroupsDialog(ProviderContainer& container, QWidget* from);
// The one group editor: completes when it closes with the saved group (already added to or
// updated in the workspace) or none.
QCoro::Task<std::optional<ProjectorGroup>> showGroupEditorDialog(ProviderContainer& container, QWidget* from,
                                                                 std::optional<ProjectorGroup> existing = std::nullopt);

}  // namespace halvex
