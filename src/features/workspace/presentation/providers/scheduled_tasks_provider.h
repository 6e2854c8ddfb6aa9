#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QTimer>
#include <memory>

#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "features/workspace/domain/scheduled_task.h"
#include "features/workspace/presentation/providers/scheduled_command_sender.h"

namespace halvex {

struct ScheduledTasksSettings {
  std::shared_ptr<Clock> clock = systemClock();
  // None: the workspace's send operations.
  std::shared_ptr<ScheduledCommandSender> sender;
};

// The scheduled tasks and the scheduler: a one-shot timer to every whole local minute that runs
// the tasks due then. Kept alive; it does not look at appClosing.
class ScheduledTasksNotifier : public StateHolder {
  Q_OBJECT
 public:
  explicit ScheduledTasksNotifier(ProviderContainer& c, ScheduledTasksSettings settings = {});

  const QList<ScheduledTask>& state() const { return _state; }

  void add(const ScheduledTask& task);
  void update(const ScheduledTask& task);
  void remove(const QString& id);
  void toggleEnabled(const QString& id);
  // A project opened or created replaces the whole list.
  void setTasks(QList<ScheduledTask> tasks);

  // One minute check: every enabled task that is due at the clock's time runs, one after the
  // other. The timer starts it; tests call it directly.
  QCoro::Task<> checkAndExecuteTasks();

  // The pending tick (for tests): armed, and its interval.
  bool tickArmed() const { return _tickTimer.isActive(); }
  int tickIntervalMs() const { return _tickTimer.interval(); }

  // Milliseconds from `now` to the start of the next local minute (at least 1).
  static int msUntilNextMinute(const QDateTime& now);

 protected:
  void onDispose() override;

 private:
  void setState(QList<ScheduledTask> s);
  void _startScheduler();
  void _scheduleNextTick();
  QCoro::Task<> _execute(ScheduledTask task, QDateTime now);
  void markRun(const QString& id, const QDateTime& now, bool disable);

  ScheduledTasksSettings _settings;
  QList<ScheduledTask> _state;
  QTimer _tickTimer;
  QDateTime _nextTickAt;  // the whole minute the pending tick is for
};

inline const Provider<ScheduledTasksNotifier> scheduledTasksProvider{"scheduledTasks", true};

}  // namespace halvex
