#include "features/computer_manager/presentation/providers/computer_list_provider.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

#include "core/platform/remote_shutdown.h"
#include "core/services/completion.h"
#include "core/services/computer_probe_isolate.h"
#include "features/computer_manager/domain/computer_json.h"
#include "features/workspace/presentation/providers/event_log_provider.h"

namespace halvex {

using computer_probe::ProbeConnectionStatus;

namespace {

ComputerConnectionStatus fromProbe(ProbeConnectionStatus s) {
  switch (s) {
    case ProbeConnectionStatus::online:
      return ComputerConnectionStatus::online;
    case ProbeConnectionStatus::booting:
      return ComputerConnectionStatus::booting;
    case ProbeConnectionStatus::offline:
      break;
  }
  return ComputerConnectionStatus::offline;
}

// Power is not measured separately but derived from the connection. A booting computer has not
// answered as online yet, so its power stays unknown.
ComputerPowerStatus powerFor(ComputerConnectionStatus s) {
  switch (s) {
    case ComputerConnectionStatus::online:
      return ComputerPowerStatus::on;
    case ComputerConnectionStatus::booting:
      return ComputerPowerStatus::unknown;
    case ComputerConnectionStatus::offline:
      break;
  }
  return ComputerPowerStatus::off;
}

// The holder is still there and not shutting down.
bool alive(const QPointer<ComputerListNotifier>& self) { return self && !self->isDisposed(); }

LogEvent deviceEvent(const QString& message, LogSeverity severity, LogEventType type, const ComputerNode& node) {
  return LogEvent(message, severity, type, node.ipAddress, node.name);
}

// Waits for every task; the last error, if any.
QCoro::Task<QString> awaitAll(std::vector<QCoro::Task<QString>> tasks) {
  QString error;
  // QCoro tasks start when called, so the probes already run side by side and this loop only
  // collects them. An error does not end it: the remaining tasks are still awaited.
  for (auto& t : tasks) {
    const QString e = co_await t;
    if (!e.isEmpty()) error = e;
  }
  co_return error;
}

}  // namespace

ComputerListNotifier::ComputerListNotifier(ProviderContainer& container, ComputerListSettings settings)
    : StateHolder(container), _settings(std::move(settings)), _wol(_settings.wol) {
  _probeIsolate = _settings.makeProber ? _settings.makeProber() : std::make_unique<ComputerProbeIsolate>();
  // Not awaited: the first probe waits for the start that is under way.
  _probeIsolate->start();
  _batchTimer.setInterval(_settings.batchIntervalMs);
  _batchTimer.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 3 s off
  connect(&_batchTimer, &QTimer::timeout, this, [this] { scheduledBatchProbe(); });
  _batchTimer.start();
}

ComputerListNotifier::~ComputerListNotifier() {
  // Covers a holder that is destroyed without having been disposed. Inside the destructor the call
  // resolves to this class's onDispose.
  if (!isDisposed()) onDispose();
}

void ComputerListNotifier::onDispose() {
  _batchTimer.stop();
  if (_probeIsolate) _probeIsolate->dispose();
  // Waiting coroutines resume now, see the holder disposed and end.
  auto delays = std::move(_delays);
  // A woken _delay may erase its own id from _delays, so the loop walks a separate map. The clear
  // leaves the moved-from member definitely empty.
  _delays.clear();
  for (auto& [id, wake] : delays) wake();
}

void ComputerListNotifier::setState(QList<ComputerNode> s) {
  const ListChange change = ListChange::between(_state, s);
  _state = std::move(s);
  Q_EMIT changed(change);
  Q_EMIT stateChanged();
}

// Returns a copy, so the record stays usable after the list is replaced.
std::optional<ComputerNode> ComputerListNotifier::find(const QString& id) const {
  for (const auto& n : _state)
    if (n.id == id) return n;
  return std::nullopt;
}

// An id that is no longer in the list changes nothing, though listeners are still signalled.
void ComputerListNotifier::replace(const ComputerNode& node) {
  QList<ComputerNode> next = _state;
  for (auto& n : next)
    if (n.id == node.id) n = node;
  setState(std::move(next));
}

void ComputerListNotifier::_logEvent(const LogEvent& event) { container().read(eventLogProvider).log(event); }

void ComputerListNotifier::probeWithoutWaiting(const QList<ComputerNode>& nodes) {
  for (const auto& n : nodes) _probeNodeInIsolate(n);
}

void ComputerListNotifier::addComputer(const ComputerNode& node) {
  QList<ComputerNode> next = _state;
  next.append(node);
  // The record must be in the list before its probe starts, because _applyStatus drops a result
  // whose id it cannot find.
  setState(std::move(next));
  probeWithoutWaiting({node});
  _logEvent(deviceEvent(QStringLiteral("添加电脑：") + node.name, LogSeverity::success, LogEventType::command, node));
}

void ComputerListNotifier::addComputers(const QList<ComputerNode>& nodes) {
  QList<ComputerNode> next = _state;
  next.append(nodes);
  setState(std::move(next));
  probeWithoutWaiting(nodes);
  _logEvent(
      LogEvent(QStringLiteral("批量添加电脑：%1 台").arg(nodes.size()), LogSeverity::success, LogEventType::command));
}

// Fields left empty in the edit keep their old value, while a set empty string clears the text.
// Id, selection, statuses and group are never touched. An unknown id still signals but writes no
// log entry.
void ComputerListNotifier::updateComputer(const QString& id, const ComputerEdit& edit) {
  QList<ComputerNode> next = _state;
  for (auto& n : next)
    if (n.id == id)
      n = n.copyWith(
          {.name = edit.name, .ipAddress = edit.ipAddress, .macAddress = edit.macAddress, .notes = edit.notes});
  setState(std::move(next));
  if (const auto updated = find(id))
    _logEvent(
        deviceEvent(QStringLiteral("更新电脑：") + updated->name, LogSeverity::info, LogEventType::command, *updated));
}

void ComputerListNotifier::deleteSelected() {
  QList<ComputerNode> next;
  qsizetype removed = 0;
  for (const auto& n : _state)
    if (n.isSelected)
      ++removed;
    else
      next.append(n);
  setState(std::move(next));
  if (removed > 0)
    _logEvent(LogEvent(QStringLiteral("删除电脑：%1 台").arg(removed), LogSeverity::warning, LogEventType::command));
}

void ComputerListNotifier::selectAll() {
  QList<ComputerNode> next = _state;
  for (auto& n : next) n = n.copyWith({.isSelected = true});
  setState(std::move(next));
}

void ComputerListNotifier::deselectAll() {
  QList<ComputerNode> next = _state;
  for (auto& n : next) n = n.copyWith({.isSelected = false});
  setState(std::move(next));
}

// With toggle only the given computer flips and the others keep their state. Without it the given
// computer becomes the sole selection, so an unknown id clears the selection.
void ComputerListNotifier::selectNode(const QString& id, bool toggle) {
  QList<ComputerNode> next = _state;
  for (auto& n : next) {
    if (toggle) {
      if (n.id == id) n = n.copyWith({.isSelected = !n.isSelected});
    } else {
      n = n.copyWith({.isSelected = n.id == id});
    }
  }
  setState(std::move(next));
}

void ComputerListNotifier::selectNodes(const QSet<QString>& ids) {
  QList<ComputerNode> next = _state;
  for (auto& n : next)
    if (!n.isSelected && ids.contains(n.id)) n = n.copyWith({.isSelected = true});
  setState(std::move(next));
}

QCoro::Task<QString> ComputerListNotifier::_probeNodeInIsolate(ComputerNode node) {
  if (container().appClosing()) co_return QString();
  computer_probe::ProbeRequest request = _settings.probeParameters;
  request.id = ++_probeSeq;
  request.ipAddress = node.ipAddress;
  QPointer<ComputerListNotifier> self(this);
  const computer_probe::ProbeReply reply = co_await _probeIsolate->probe(std::move(request));
  if (!reply.result) co_return reply.error;
  if (!alive(self) || self->container().appClosing()) co_return QString();
  self->applyStatus(node, fromProbe(reply.result->status), reply.result->latencyMs);
  co_return QString();
}

void ComputerListNotifier::applyStatus(const ComputerNode& node, ComputerConnectionStatus status, qint64 latencyMs) {
  // A computer deleted while it was probed gets nothing, not even a log entry.
  const auto current = find(node.id);
  if (!current) return;
  // Compared with the record the probe was asked for, not the one in the list now.
  const auto previous = node.connectionStatus;
  const bool online = status == ComputerConnectionStatus::online;
  if (online && previous != ComputerConnectionStatus::online)
    _logEvent(deviceEvent(QStringLiteral("已上线"), LogSeverity::success, LogEventType::connectivity, *current));
  else if (status == ComputerConnectionStatus::offline && previous == ComputerConnectionStatus::online)
    _logEvent(deviceEvent(QStringLiteral("已离线"), LogSeverity::warning, LogEventType::connectivity, *current));

  ComputerNode next = current->copyWith(
      {.powerStatus = powerFor(status), .connectionStatus = status, .latencyMs = online ? latencyMs : 0});
  if (online) next = next.copyWith({.lastOnlineAt = _settings.clock->now()});
  replace(next);
}

QCoro::Task<QString> ComputerListNotifier::scheduledBatchProbe() {
  if (container().appClosing()) co_return QString();
  const QList<ComputerNode> list = _state;
  if (list.isEmpty()) co_return QString();
  QPointer<ComputerListNotifier> self(this);
  const int size = std::max(1, _settings.batchSize);
  for (qsizetype start = 0; start < list.size(); start += size) {
    if (!alive(self) || self->container().appClosing()) co_return QString();
    std::vector<QCoro::Task<QString>> batch;
    for (qsizetype i = start; i < std::min<qsizetype>(start + size, list.size()); ++i)
      batch.push_back(self->_probeNodeInIsolate(list[i]));
    const QString error = co_await awaitAll(std::move(batch));
    if (!error.isEmpty()) co_return error;
  }
  co_return QString();
}

QCoro::Task<QString> ComputerListNotifier::refreshAll() {
  if (container().appClosing()) co_return QString();
  // The flag lives in a holder of its own, which can go separately from this one while the probes
  // run.
  QPointer<ComputerRefreshingNotifier> refreshing = &container().read(computerRefreshingProvider);
  refreshing->setRefreshing(true);
  QPointer<ComputerListNotifier> self(this);
  std::vector<QCoro::Task<QString>> probes;
  // Iterates over a copy, since a probe that finishes at once would replace _state during the
  // loop.
  for (const auto& n : QList<ComputerNode>(_state))
    if (!container().appClosing()) probes.push_back(_probeNodeInIsolate(n));
  const QString error = co_await awaitAll(std::move(probes));
  // There is no early return here: after an error or a disposal control must still reach the line
  // that clears the refreshing flag.
  if (error.isEmpty() && alive(self) && !self->_state.isEmpty()) {
    qsizetype online = 0, booting = 0;
    for (const auto& n : self->_state) {
      if (n.connectionStatus == ComputerConnectionStatus::online) ++online;
      if (n.connectionStatus == ComputerConnectionStatus::booting) ++booting;
    }
    // Offline is the remainder: of 10 computers with 6 online and 1 booting, 3 are offline. The
    // counts come from the list as it is now, including computers added during the refresh.
    const qsizetype offline = self->_state.size() - online - booting;
    self->_logEvent(LogEvent(
        QStringLiteral("刷新状态完成：在线 %1 台，启动中 %2 台，离线 %3 台").arg(online).arg(booting).arg(offline),
        LogSeverity::info, LogEventType::command));
  }
  if (refreshing) refreshing->setRefreshing(false);
  co_return error;
}

QCoro::Task<> ComputerListNotifier::wakeSelected() {
  // Fixes the set of computers at the call, so selection changes during the waits have no effect
  // on it.
  QList<ComputerNode> snapshot;
  for (const auto& n : _state)
    if (n.isSelected) snapshot.append(n);
  QPointer<ComputerListNotifier> self(this);
  QList<ComputerNode> followUp;
  for (const auto& node : snapshot) {
    if (!alive(self)) co_return;
    if (node.connectionStatus == ComputerConnectionStatus::online) {
      self->_logEvent(
          deviceEvent(QStringLiteral("设备已在线，跳过唤醒"), LogSeverity::info, LogEventType::command, node));
      continue;
    }
    const bool sent = co_await self->_wol.wakeOnLan(node.macAddress);
    if (!alive(self)) co_return;
    // The packet went out for the record acted on, whatever happened to the list meanwhile.
    self->_logEvent(
        sent ? deviceEvent(QStringLiteral("发送唤醒命令"), LogSeverity::info, LogEventType::command, node)
             : deviceEvent(QStringLiteral("唤醒命令发送失败"), LogSeverity::error, LogEventType::command, node));
    // After a failed send the status stays as it was and no follow-up is made.
    if (!sent) continue;
    const auto current = self->find(node.id);
    if (!current) continue;  // deleted meanwhile: nothing to mark or follow up
    self->replace(current->copyWith(
        {.powerStatus = ComputerPowerStatus::unknown, .connectionStatus = ComputerConnectionStatus::booting}));
    // Keeps the record from before the wake. Its status is not online, so _applyStatus logs the
    // arrival when a follow-up probe succeeds.
    followUp.append(node);
  }
  if (followUp.isEmpty() || !alive(self)) co_return;
  co_await self->_pollUntil(
      followUp, [](const ComputerNode& n) { return n.connectionStatus == ComputerConnectionStatus::online; },
      self->_settings.wakePollIntervalMs, self->_settings.wakePollLimitMs, QStringLiteral("设备未在限时内上线"));
}

QCoro::Task<> ComputerListNotifier::shutdownSelected() {
  QList<ComputerNode> snapshot;
  for (const auto& n : _state)
    if (n.isSelected) snapshot.append(n);
  QPointer<ComputerListNotifier> self(this);
  QList<ComputerNode> followUp;
  for (const auto& node : snapshot) {
    if (!alive(self)) co_return;
    // Computers not known to be online are passed over without a log entry.
    if (node.connectionStatus != ComputerConnectionStatus::online) continue;
    const RemoteShutdownResult outcome = co_await self->_shutdownComputer(node.ipAddress);
    if (!alive(self)) co_return;
    const bool sent = outcome.sent;
    // The reason for a refusal is logged in addition to the general sent or failed entry below.
    if (!outcome.refused.isEmpty())
      self->_logEvent(deviceEvent(outcome.refused, LogSeverity::error, LogEventType::command, node));
    // Logged with the address the command went to, even if the computer was deleted meanwhile.
    self->_logEvent(
        sent ? deviceEvent(QStringLiteral("发送关机命令"), LogSeverity::info, LogEventType::command, node)
             : deviceEvent(QStringLiteral("关机命令发送失败"), LogSeverity::error, LogEventType::command, node));
    // Unlike a wake, this does not mark the list: the computer stays online until a probe finds it
    // offline. The kept record says online, so _applyStatus then logs the drop.
    if (sent && self->find(node.id)) followUp.append(node);
  }
  if (followUp.isEmpty() || !alive(self)) co_return;
  co_await self->_pollUntil(
      followUp, [](const ComputerNode& n) { return n.connectionStatus == ComputerConnectionStatus::offline; },
      self->_settings.shutdownPollIntervalMs, self->_settings.shutdownPollLimitMs,
      QStringLiteral("设备未在限时内离线"));
}

QCoro::Task<RemoteShutdownResult> ComputerListNotifier::_shutdownComputer(QString ip) {
  // Held here so the runner outlives the holder if that goes first.
  const std::shared_ptr<ProcessRunner> runner = _settings.processRunner;
  const RemoteShutdownResult done = co_await shutdownRemoteComputer(*runner, std::move(ip), remoteShutdownAuthFile());
  co_return done;
}

QCoro::Task<> ComputerListNotifier::_delay(int ms) {
  QPointer<ComputerListNotifier> self(this);
  Completion<bool> done;
  const quint64 id = _nextDelay++;
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, this, [done] { done.complete(true); });
  // Registered so that onDispose can end the wait early. The value passed to complete is not read;
  // callers of _delay check alive instead.
  _delays.emplace(id, [done] { done.complete(false); });
  timer->start(std::max(0, ms));
  co_await done.wait();
  // Tests only that the holder exists, since a disposed one still needs its entry and timer
  // removed. If it was destroyed, the map is gone and the timer, its child, was deleted with it.
  if (!self) co_return;
  self->_delays.erase(id);
  timer->deleteLater();
}

// Probes the given records at once and then after each interval until the predicate holds for all
// of them or the limit passes. The wake defaults of 10'000 and 120'000 ms allow about twelve
// rounds.
QCoro::Task<> ComputerListNotifier::_pollUntil(QList<ComputerNode> records,
                                               std::function<bool(const ComputerNode&)> predicate, int intervalMs,
                                               int limitMs, QString timeoutText) {
  QPointer<ComputerListNotifier> self(this);
  const std::shared_ptr<Clock> clock = _settings.clock;
  // Monotonic time, so that a change of the system clock neither stretches nor cuts the limit.
  const qint64 started = clock->monotonicMs();
  QList<ComputerNode> remaining = records;
  // The limit is tested only between rounds, so a round already begun is finished even if it runs
  // past it.
  while (!remaining.isEmpty() && clock->monotonicMs() - started < limitMs) {
    if (!alive(self) || self->container().appClosing()) co_return;
    std::vector<QCoro::Task<QString>> probes;
    for (const auto& r : remaining) probes.push_back(self->_probeNodeInIsolate(r));
    const QString error = co_await awaitAll(std::move(probes));
    // A probe error ends the follow-up without time-out entries, as it says nothing about the
    // computers themselves.
    if (!error.isEmpty() || !alive(self)) co_return;
    QList<ComputerNode> still;
    for (const auto& r : remaining) {
      const auto current = self->find(r.id);
      // A deleted computer stays: it is probed until the limit but gets no entry.
      if (!current || !predicate(*current)) still.append(r);
    }
    remaining = std::move(still);
    if (!remaining.isEmpty()) {
      co_await self->_delay(intervalMs);
      if (!alive(self)) co_return;
    }
  }
  // Ended by the limit: the time-out entries are due even if a close began during the last wait.
  if (!alive(self)) co_return;
  // Empty when every computer got there in time, so nothing is logged. Otherwise the entry uses
  // the current name, and deleted computers are skipped.
  for (const auto& r : remaining)
    if (const auto current = self->find(r.id))
      self->_logEvent(deviceEvent(timeoutText + QStringLiteral("：") + current->name, LogSeverity::warning,
                                  LogEventType::connectivity, *current));
}

nlohmann::ordered_json ComputerListNotifier::toJson() const { return computersToJson(_state); }

nlohmann::ordered_json ComputerListNotifier::groupsToJson() const { return computerGroupsToJson(_groups); }

QString ComputerListNotifier::loadFromJson(const nlohmann::ordered_json& array) {
  auto read = computersFromJson(array);
  if (!read.value) return read.error;
  // Reached only after the whole array was read. It replaces the list instead of adding to it, and
  // comes before the probes so that their results find their records.
  setState(*read.value);
  probeWithoutWaiting(*read.value);
  return {};
}

QString ComputerListNotifier::loadGroupsFromJson(const nlohmann::ordered_json& array) {
  auto read = computerGroupsFromJson(array);
  if (!read.value) return read.error;
  _groups = std::move(*read.value);
  // The computers do not change; this only sends stateChanged, the signal that covers groups too.
  setState(_state);
  return {};
}

}  // namespace halvex
