#pragma once

#include "core/state/provider_container.h"

class QWidget;

namespace halvex {

// "定时任务": the list of scheduled tasks, modal over the window of `from`.
void showScheduledTasksDialog(ProviderContainer& container, QWidget* from);

}  // namespace halvex
