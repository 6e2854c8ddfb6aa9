#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"

#include <QPointer>

#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"

namespace halvex {

namespace {

constexpr qint64 maxEarlyTickMs = 1000;

// Hands on the workspace's own tasks, which do not depend on this sender.
class WorkspaceSender : public ScheduledCommandSender {
 public:
  WorkspaceSender(ProviderContainer& c, QObject* owner) : _container(&c), _owner(owner) {}
  QCoro::Task<> sendCommandToAll(QString command) override {
    return _container->watch(workspaceProvider, _owner.data()).fanOut().sendCommandToAll(ProjectorCommand::fromText(std::move(command)));
  }
  QCoro::Task<> sendCommandToGroup(QString groupId, QString command) override {
    return _container->watch(workspaceProvider, _owner.data())
        .fanOut().sendCommandToGroup(std::move(groupId), ProjectorCommand::fromText(std::move(command)));
  }

 private:
  ProviderContainer* _container;
  QPointer<QObject> _owner;
};

}  // namespace

std::shared_ptr<ScheduledCommandSender> workspaceCommandSender(ProviderContainer& container, QObject* owner) {
  return std::make_shared<WorkspaceSender>(container, owner);
}

ScheduledTasksNotifier::ScheduledTasksNotifier(ProviderContainer& c, ScheduledTasksSettings settings)
    : StateHolder(c), _settings(std::move(settings)) {
  if (!_settings.clock) _settings.clock = systemClock();
  if (!_settings.sender) _settings.sender = workspaceCommandSender(c, this);
  _tickTimer.setSingleShot(true);
  _tickTimer.setTimerType(Qt::PreciseTimer);
  connect(&_tickTimer, &QTimer::timeout, this, [this] {
    // The timer counts on the monotonic clock; when the wall clock lags a little behind it (as
    // it does while being slewed), this is not yet the next minute: checking now would check
    // the old minute a second time. A larger gap is a clock that was set back; check then.
    const qint64 early = _settings.clock->now().msecsTo(_nextTickAt);
    const bool notYet = early > 0 && early <= maxEarlyTickMs;
    // Re-arm first: a check whose sends outlast the minute must not delay the next one.
    _scheduleNextTick();
    if (!notYet) checkAndExecuteTasks();
  });
  _startScheduler();
}

void ScheduledTasksNotifier::onDispose() { _tickTimer.stop(); }

void ScheduledTasksNotifier::setState(QList<ScheduledTask> s) {
  _state = std::move(s);
  Q_EMIT stateChanged();
}

void ScheduledTasksNotifier::add(const ScheduledTask& task) {
  QList<ScheduledTask> next = _state;
  next.append(task);
  setState(std::move(next));
}

void ScheduledTasksNotifier::update(const ScheduledTask& task) {
  QList<ScheduledTask> next = _state;
  for (auto& t : next)
    if (t.id == task.id) t = task;
  setState(std::move(next));
}

void ScheduledTasksNotifier::remove(const QString& id) {
  QList<ScheduledTask> next;
  for (const auto& t : _state)
    if (t.id != id) next.append(t);
  setState(std::move(next));
}

void ScheduledTasksNotifier::toggleEnabled(const QString& id) {
  QList<ScheduledTask> next = _state;
  for (auto& t : next)
    if (t.id == id) t = t.copyWith({.enabled = !t.enabled});
  setState(std::move(next));
}

void ScheduledTasksNotifier::setTasks(QList<ScheduledTask> tasks) { setState(std::move(tasks)); }

int ScheduledTasksNotifier::msUntilNextMinute(const QDateTime& now) {
  const QTime t = now.time();
  const QDateTime minuteStart(now.date(), QTime(t.hour(), t.minute()), now.timeSpec());
  const qint64 ms = now.msecsTo(minuteStart.addSecs(60));
  return static_cast<int>(std::clamp<qint64>(ms, 1, 60'000));
}

void ScheduledTasksNotifier::_startScheduler() {
  _tickTimer.stop();
  _scheduleNextTick();
}

void ScheduledTasksNotifier::_scheduleNextTick() {
  if (isDisposed()) return;
  const QDateTime now = _settings.clock->now();
  const int ms = msUntilNextMinute(now);
  _nextTickAt = now.addMSecs(ms);
  _tickTimer.start(ms);
}

QCoro::Task<> ScheduledTasksNotifier::checkAndExecuteTasks() {
  const QDateTime now = _settings.clock->now();
  const QList<ScheduledTask> tasks = _state;
  QPointer<ScheduledTasksNotifier> self(this);
  for (const ScheduledTask& listed : tasks) {
    // Decide on the entry as it is now: an overlapping check may have run it meanwhile, or the
    // operator may have disabled or deleted it while an earlier task was being sent.
    auto current = std::find_if(_state.cbegin(), _state.cend(), [&](const auto& t) { return t.id == listed.id; });
    if (current == _state.cend() || !current->enabled || !isTaskDue(*current, now)) continue;
    co_await _execute(*current, now);
    if (!self || self->isDisposed()) co_return;
  }
}

void ScheduledTasksNotifier::markRun(const QString& id, const QDateTime& now, bool disable) {
  QList<ScheduledTask> next = _state;
  for (auto& t : next) {
    if (t.id != id) continue;
    t = t.copyWith({.lastRunAt = std::optional<QDateTime>(now)});
    if (disable) t = t.copyWith({.enabled = false});
  }
  setState(std::move(next));
}

QCoro::Task<> ScheduledTasksNotifier::_execute(ScheduledTask task, QDateTime now) {
  QPointer<ScheduledTasksNotifier> self(this);
  // Recorded before the command goes out, so that no other check can run a once task again;
  // the enabled flag is left as the operator sets it meanwhile.
  markRun(task.id, now, task.scheduleType == ScheduleType::once);
  if (_settings.sender) {
    const auto sender = _settings.sender;  // outlives this holder during the send
    if (task.target == ScheduleTarget::all)
      co_await sender->sendCommandToAll(task.command);
    else if (task.targetGroupId)
      co_await sender->sendCommandToGroup(*task.targetGroupId, task.command);
  }
  if (!self || self->isDisposed()) co_return;
  container()
      .read(eventLogProvider)
      .log(LogEvent(QStringLiteral("[Scheduler] \"%1\"").arg(task.name), LogSeverity::info, LogEventType::command));
}

}  // namespace halvex
