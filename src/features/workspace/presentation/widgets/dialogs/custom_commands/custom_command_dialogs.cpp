#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialogs.h"

namespace halvex {

QCoro::Task<std::optional<CustomCommand>> showCustomCommandEditor(ProviderContainer&, QWidget*,
                                                                  std::optional<CustomCommand>) {
  co_return std::nullopt;
}

}  // namespace halvex
