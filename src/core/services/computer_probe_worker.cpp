#include "core/services/computer_probe_worker.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include "core/platform/ipv4_address.h"
#include "core/platform/ping.h"
#include "core/services/completion.h"

namespace halvex::computer_probe {

namespace {
// Lets stop() shorten only the delay timers and no other timer that hangs from the worker.
const QString delayTimerName = QStringLiteral("probeDelay");
// Stopping waits this long for probes to finish before the loop quits regardless.
constexpr int drainLimitMs = 3000;
}  // namespace

// Port order decides, not speed: results of -1, 12 and 3 give 12.
std::optional<qint64> firstAnsweredPort(const QList<qint64>& portResults) {
  for (const qint64 r : portResults)
    if (r >= 0) return r;
  return std::nullopt;
}

ComputerProbeWorker::ComputerProbeWorker(ProbeEnvironment environment, quint64 generation,
                                         std::function<void()> beforeReady)
    : _environment(std::move(environment)), _generation(generation), _beforeReady(std::move(beforeReady)) {}

void ComputerProbeWorker::announce() {
  if (_beforeReady) _beforeReady();
  Q_EMIT ready(_generation);
}

void ComputerProbeWorker::handleRequest(ProbeRequest request) {
  if (_stopping) return;
  _run(std::move(request));
}

QCoro::Task<> ComputerProbeWorker::_run(ProbeRequest request) {
  ++_inFlight;
  const ProbeResult result = co_await runProbe(std::move(request));
  --_inFlight;
  if (!_stopping)
    Q_EMIT probed(_generation, result);
  else
    quitWhenDrained();
}

QCoro::Task<qint64> ComputerProbeWorker::_tcpProbeInIsolate(QString ip, quint16 port, int timeoutMs) {
  const auto address = parseIpv4(ip);
  if (!address || _stopping) co_return -1;
  // A child of the worker, so that stop() finds and aborts it.
  auto* socket = new QTcpSocket(this);
  Completion<bool> done;
  // An abort from stop() also ends in UnconnectedState, which releases the wait below with false.
  connect(socket, &QAbstractSocket::stateChanged, socket, [done](QAbstractSocket::SocketState s) {
    if (s == QAbstractSocket::ConnectedState) done.complete(true);
    if (s == QAbstractSocket::UnconnectedState) done.complete(false);
  });
  connect(socket, &QAbstractSocket::errorOccurred, socket, [done] { done.complete(false); });
  auto* timer = new QTimer(socket);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, socket, [done] { done.complete(false); });

  QElapsedTimer stopwatch;
  stopwatch.start();
  timer->start(timeoutMs);
  socket->connectToHost(QHostAddress(*address), port);
  const bool connected = co_await done.wait();
  const qint64 elapsed = stopwatch.elapsed();
  timer->stop();
  // Deferred, because the coroutine may have been resumed from inside one of the socket's own
  // signals.
  socket->deleteLater();
  co_return connected ? elapsed : -1;
}

QCoro::Task<qint64> ComputerProbeWorker::_pingInIsolate(QString ip, int timeoutMs) {
  if (_stopping) co_return -1;
  const auto latency = co_await pingHost(*_environment.processRunner, std::move(ip), timeoutMs);
  co_return latency.value_or(-1);
}

QCoro::Task<std::optional<QString>> ComputerProbeWorker::_getMacFromArpInIsolate(QString ip) {
  if (_stopping) co_return std::nullopt;
  const NeighbourMap table = co_await _environment.neighbourTable->read();
  const auto it = table.find(ip);
  if (it == table.end()) co_return std::nullopt;
  co_return it->second;
}

QCoro::Task<> ComputerProbeWorker::_delay(int ms) {
  auto* timer = new QTimer(this);
  timer->setObjectName(delayTimerName);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  // stop() shortens only the timers that exist when it runs, so a delay begun after it waits 0 ms.
  timer->start(_stopping ? 0 : ms);
  co_await qCoro(timer).waitForTimeout();
  timer->deleteLater();
}

QCoro::Task<ProbeResult> ComputerProbeWorker::runProbe(ProbeRequest request) {
  ProbeResult result{.id = request.id};
  // Nothing that is not a plain address goes near a socket or a command line.
  if (!isValidIpv4(request.ipAddress)) co_return result;

  std::vector<QCoro::Task<qint64>> attempts;
  for (const quint16 port : request.tcpPorts)
    attempts.push_back(_tcpProbeInIsolate(request.ipAddress, port, request.tcpTimeoutMs));
  QList<qint64> portResults;
  for (auto& attempt : attempts) portResults.append(co_await attempt);
  if (const auto latency = firstAnsweredPort(portResults)) {
    result.status = ProbeConnectionStatus::online;
    result.latencyMs = *latency;
    co_return result;
  }

  const qint64 ping = co_await _pingInIsolate(request.ipAddress, request.pingTimeoutMs);
  if (ping >= 0) {
    result.status = ProbeConnectionStatus::online;
    result.latencyMs = ping;
    co_return result;
  }

  if (request.useArp && !_stopping) {
    co_await _delay(request.arpDelayMs);
    if (co_await _getMacFromArpInIsolate(request.ipAddress)) result.status = ProbeConnectionStatus::booting;
  }
  co_return result;
}

void ComputerProbeWorker::stop() {
  if (_stopping) return;
  // Set before the aborts, because they can resume probes at once and those must already see the
  // flag.
  _stopping = true;
  // Each of these ends its await at once; the probes then run to their end without new steps.
  for (auto* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) socket->abort();
  for (auto* timer : findChildren<QTimer*>(delayTimerName, Qt::FindDirectChildrenOnly)) timer->start(0);
  _environment.processRunner->killRunningOnThisThread();
  auto* limit = new QTimer(this);
  limit->setSingleShot(true);
  connect(limit, &QTimer::timeout, this, [this] { thread()->quit(); });
  limit->start(drainLimitMs);
  // Covers a worker with nothing in flight, which would otherwise sit until the limit timer fires.
  quitWhenDrained();
}

void ComputerProbeWorker::quitWhenDrained() {
  if (_stopping && _inFlight == 0) thread()->quit();
}

}  // namespace halvex::computer_probe
