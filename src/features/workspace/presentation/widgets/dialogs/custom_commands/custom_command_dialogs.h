#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/custom_command.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace halvex {

// "添加命令" / "编辑命令": completes when it closes with the command saved in the store, or none.
QCoro::Task<std::optional<CustomCommand>> showCustomCommandEditor(ProviderContainer& container, QWidget* from,
                                                                  std::optional<CustomCommand> existing = std::nullopt);

}  // namespace halvex
