/*
 * Defines showScheduledTasksDialog with an empty body that ignores both arguments.
 */
#include "features/workspace/presentation/widgets/dialogs/tasks/task_dialogs.h"

namespace halvex {

void showScheduledTasksDialog(ProviderContainer&, QWidget*) {}

}  // namespace halvex
