#include "features/workspace/presentation/providers/workspace_poller.h"

#include <QPointer>
#include <QTimer>

#include "features/workspace/domain/telemetry_changes.h"
#include "features/workspace/presentation/providers/workspace_provider.h"

namespace halvex {

namespace {

using Self = QPointer<WorkspacePoller>;

}  // namespace

WorkspacePoller::WorkspacePoller(WorkspaceNotifier& workspace, std::shared_ptr<PanasonicProtocolService> service)
    : _workspace(workspace), _service(std::move(service)), _pollingInterval(workspace.settings().pollInterval) {
  _pollTimer = new QTimer(this);
  _pollTimer->setSingleShot(true);
  _pollTimer->setTimerType(Qt::PreciseTimer);
  connect(_pollTimer, &QTimer::timeout, this, [this] { _runTimerPass(_pollTimerGeneration); });
  startPolling(_pollingInterval);
}

WorkspacePoller::~WorkspacePoller() = default;

// After an await: the poller or the workspace was released (and deleted) meanwhile.
static bool gone(const Self& self, const WorkspaceNotifier& workspace) { return !self || workspace.isDisposed(); }

void WorkspacePoller::stop() {
  _pollTimer->stop();
  for (QTimer* t : std::as_const(_pendingTimers)) {
    t->stop();
    delete t;
  }
  _pendingTimers.clear();
}

void WorkspacePoller::startPolling(std::chrono::milliseconds interval) {
  if (interval.count() <= 0) return;
  _pollingInterval = interval;
  const quint64 g = ++_pollGeneration;
  _pollTimer->stop();
  _scheduleNextPoll(g);
}

void WorkspacePoller::_scheduleNextPoll(quint64 generation) {
  _pollTimerGeneration = generation;
  _pollTimer->start(_pollingInterval);
}

QCoro::Task<> WorkspacePoller::_runTimerPass(quint64 generation) {
  Self self(this);
  WorkspaceNotifier& ws = _workspace;
  if (!ws.container().appClosing()) {
    co_await pollAllProjectors();
    if (gone(self, ws)) co_return;
  }
  if (_pollGeneration != generation) co_return;  // a newer chain has taken over
  if (!ws.container().appClosing()) Q_EMIT passFinished();
  _scheduleNextPoll(generation);
}

QCoro::Task<> WorkspacePoller::pollAllProjectors() {
  Self self(this);
  WorkspaceNotifier& ws = _workspace;
  QStringList ids;
  ids.reserve(ws.state().size());
  for (const auto& n : ws.state()) ids.append(n.id);
  for (const QString& id : std::as_const(ids)) {
    const ProjectorNode* n = ws.nodeById(id);
    if (!n) continue;
    if (n->connectionStatus == ConnectionStatus::offline)
      co_await checkAndSetNodeStatus(id, n->ipAddress, n->port);
    else
      co_await pollSingleProjector(*n);
    if (gone(self, ws)) co_return;
  }
}

QCoro::Task<> WorkspacePoller::checkAndSetNodeStatus(QString id, QString ipAddress, int port) {
  Self self(this);
  WorkspaceNotifier& ws = _workspace;
  const auto service = _service;
  const bool reachable = co_await service->checkConnection(ipAddress, port);
  if (gone(self, ws) || !reachable) co_return;
  ws.updateRecord(id, {.connectionStatus = ConnectionStatus::connected});
  if (const ProjectorNode* n = ws.nodeById(id)) co_await pollSingleProjector(*n, ConnectionStatus::offline);
}

QCoro::Task<> WorkspacePoller::pollSingleProjector(ProjectorNode projector, std::optional<ConnectionStatus> prior) {
  Self self(this);
  WorkspaceNotifier& ws = _workspace;
  const auto service = _service;
  const ConnectionStatus p = prior.value_or(projector.connectionStatus);
  const QString& e = projector.errors;
  const QString& id = projector.id;
  auto logHere = [&](const QString& message, LogSeverity severity, LogEventType type) {
    ws.logEvent(LogEvent(message, severity, type, projector.ipAddress, projector.name));
  };
  auto markOffline = [&] {
    if (p != ConnectionStatus::offline)
      logHere(QStringLiteral("Went offline"), LogSeverity::warning, LogEventType::connectivity);
    ws.updateRecord(id, {.connectionStatus = ConnectionStatus::offline});
  };

  const ProbeResult probe =
      co_await service->probeProjector(projector.ipAddress, projector.port, projector.login, projector.password);
  if (gone(self, ws)) co_return;
  switch (probe) {
    case ProbeResult::unauthorized:
      if (p != ConnectionStatus::unauthorized)
        logHere(QStringLiteral("Authentication failed"), LogSeverity::error, LogEventType::connectivity);
      ws.updateRecord(id, {.connectionStatus = ConnectionStatus::unauthorized});
      co_return;
    case ProbeResult::offline:
      markOffline();
      co_return;
    case ProbeResult::online:
    case ProbeResult::unprotected:
      break;
  }

  const std::optional<ProjectorTelemetry> telemetry = co_await service->pollProjectorTelemetry(
      projector.ipAddress, projector.port, projector.login, projector.password);
  if (gone(self, ws)) co_return;
  if (!telemetry) {
    markOffline();
    co_return;
  }
  if (p == ConnectionStatus::offline || p == ConnectionStatus::unauthorized)
    logHere(QStringLiteral("Came online"), LogSeverity::success, LogEventType::connectivity);
  ws.updateRecord(id, telemetryChanges(probe, *telemetry));

  const ProjectorNode* now = ws.nodeById(id);
  const QString x = now ? now->errors : e;
  if (x != QLatin1String("NO ERRORS") && x != QLatin1String("-") && x != e)
    logHere(QStringLiteral("Hardware error: ") + x, LogSeverity::error, LogEventType::hardware);
}

void WorkspacePoller::armShutterReread(const QString& id, std::chrono::milliseconds delay) {
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, this, [this, timer, id] {
    _pendingTimers.removeOne(timer);
    timer->deleteLater();
    if (const ProjectorNode* n = _workspace.nodeById(id)) _pollSpecificTelemetry(*n);
  });
  _pendingTimers.append(timer);
  timer->start(delay);
}

QCoro::Task<> WorkspacePoller::_pollSpecificTelemetry(ProjectorNode projector) {
  Self self(this);
  WorkspaceNotifier& ws = _workspace;
  const auto service = _service;
  const ProjectorNode* current = ws.nodeById(projector.id);
  if (!current) co_return;
  const ProjectorNode target = *current;
  const std::optional<QString> reply = co_await service->sendRawCommand(target.ipAddress, target.port, target.login,
                                                                        target.password, QStringLiteral("QSH"));
  if (gone(self, ws) || !reply) co_return;
  // Also an empty reply says nothing about the shutter: the state stays as it was.
  const std::optional<ShutterStatus> shutter = shutterFromReply(*reply);
  if (!shutter) co_return;
  // Announced to views; the status hook stays as it was (no status message for a re-read).
  ws.updateRecord(projector.id, {.shutterStatus = shutter}, WorkspaceNotifier::Announce::state);
}

}  // namespace halvex
