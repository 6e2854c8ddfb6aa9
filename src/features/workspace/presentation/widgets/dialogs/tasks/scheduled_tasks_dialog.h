#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/scheduled_task.h"
#include "ui/dialogs/dialog_frame.h"

#include <optional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace halvex {

// "定时任务": the project's scheduled tasks with their switches; redrawn from the task list,
// also when the scheduler records a run while it is open.
class ScheduledTasksDialog : public DialogFrame {
  Q_OBJECT
 public:
  ScheduledTasksDialog(ProviderContainer& container, QWidget* from);

  // Opens the editor for a new task (none) or `task`.
  void openEditor(std::optional<ScheduledTask> task);

 private:
  void rebuild();
  QCoro::Task<> askDelete(ScheduledTask task);

  ProviderContainer& _container;
  QStackedWidget* _pages;
  QVBoxLayout* _rows;
};

}  // namespace halvex
