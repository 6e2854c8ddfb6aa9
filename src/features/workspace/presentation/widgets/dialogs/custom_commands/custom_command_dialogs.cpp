/*
 * Opens the command editor as an awaitable call that yields the saved command, or none when
 * nothing was saved.
 */
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialogs.h"

#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialog.h"

namespace halvex {

QCoro::Task<std::optional<CustomCommand>> showCustomCommandEditor(ProviderContainer& container, QWidget* from,
                                                                  std::optional<CustomCommand> existing) {
  auto* dialog = new CustomCommandDialog(container, from, std::move(existing));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Fetched before waiting: the dialog deletes itself on close, while this shared pointer keeps
  // the result readable.
  const auto saved = dialog->savedCommand();
  co_await dialog->run();
  co_return *saved;
}

}  // namespace halvex
