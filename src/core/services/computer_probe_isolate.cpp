/*
 * Runs probes on a worker thread and hands their results back to coroutines waiting on the owner's
 * thread. The first probe or start() launches the worker, and callers arriving meanwhile share
 * that one start. Requests and results cross threads through queued signals and are paired by
 * request id. A generation number marks each worker, so late signals from a stopped one are
 * ignored. Disposal stops the worker and answers whoever still waits with an error.
 */
#include "core/services/computer_probe_isolate.h"

#include <QPointer>
#include <QThread>

#include "core/services/completion.h"
#include "core/services/computer_probe_worker.h"

namespace halvex {

using computer_probe::ComputerProbeWorker;
using computer_probe::ProbeReply;
using computer_probe::ProbeRequest;
using computer_probe::ProbeResult;

struct ComputerProbeIsolate::Waiting {
  // Keyed by request id; an entry stays until its result arrives or disposal takes it.
  std::map<qint64, Completion<ProbeReply>> pending;
  std::optional<Completion<QString>> start;
};

ComputerProbeIsolate::ComputerProbeIsolate(ComputerProbeIsolateSettings settings, QObject* parent)
    : QObject(parent), _settings(std::move(settings)), _waiting(std::make_unique<Waiting>()) {
  qRegisterMetaType<ProbeRequest>();
  qRegisterMetaType<ProbeResult>();
  _readyTimer.setSingleShot(true);
  _readyTimer.setTimerType(Qt::PreciseTimer);
  connect(&_readyTimer, &QTimer::timeout, this, [this] {
    // The worker is stopped before the waiters hear of the timeout, because they resume inside
    // finishStart and may call start() again, which replaces _worker.
    stopWorker();
    finishStart(notReadyError);
  });
}

ComputerProbeIsolate::~ComputerProbeIsolate() { dispose(); }

QCoro::Task<QString> ComputerProbeIsolate::start() {
  if (_disposed) co_return disposedError;
  if (_workerReady) co_return QString();
  if (!_waiting->start) beginStart();
  // A copy, since finishStart empties the optional before it resumes this coroutine.
  const Completion<QString> started = *_waiting->start;
  const QString error = co_await started.wait();
  co_return error;
}

void ComputerProbeIsolate::beginStart() {
  _starting = true;
  _waiting->start = Completion<QString>();
  const quint64 generation = ++_generation;
  _worker = std::make_unique<QThread>();
  _worker->setObjectName(QStringLiteral("computer_probe_isolate"));
  _workerObject = new ComputerProbeWorker(_settings.environment, generation, _settings.beforeReady);
  _workerObject->moveToThread(_worker.get());
  // Deleted on its own thread as the loop ends.
  connect(_worker.get(), &QThread::finished, _workerObject, &QObject::deleteLater);
  connect(_workerObject, &ComputerProbeWorker::ready, this, &ComputerProbeIsolate::onWorkerReady, Qt::QueuedConnection);
  connect(_workerObject, &ComputerProbeWorker::probed, this, &ComputerProbeIsolate::receiveResult,
          Qt::QueuedConnection);
  connect(this, &ComputerProbeIsolate::requestProbe, _workerObject, &ComputerProbeWorker::handleRequest,
          Qt::QueuedConnection);
  // Posted before the thread runs; the call waits in the queue until the worker's event loop
  // starts.
  QMetaObject::invokeMethod(_workerObject, &ComputerProbeWorker::announce, Qt::QueuedConnection);
  _readyTimer.start(_settings.readyTimeoutMs);
  _worker->start();
}

void ComputerProbeIsolate::onWorkerReady(quint64 generation) {
  if (generation != _generation || !_waiting->start || !_worker) return;
  _readyTimer.stop();
  _workerReady = true;
  finishStart(QString());
}

void ComputerProbeIsolate::finishStart(const QString& error) {
  if (!_waiting->start) return;
  // The slot is copied and emptied before completing, so a waiter that calls start() again after a
  // failure begins a new attempt rather than joining the finished one.
  const Completion<QString> started = *_waiting->start;
  _waiting->start.reset();
  if (!error.isEmpty()) _starting = false;
  started.complete(error);
}

QCoro::Task<ProbeReply> ComputerProbeIsolate::probe(ProbeRequest request) {
  if (_disposed) co_return ProbeReply{std::nullopt, disposedError};
  if (!_workerReady) {
    QPointer<ComputerProbeIsolate> self(this);
    const QString error = co_await start();
    // Both checks are needed: the object may be gone after the wait, or still be there but
    // disposed, as when its destructor resumes this coroutine.
    if (!self || self->_disposed) co_return ProbeReply{std::nullopt, disposedError};
    if (!error.isEmpty()) co_return ProbeReply{std::nullopt, error};
  }
  // A second entry under the same id could not be stored, and its caller would wait on a reply
  // that nothing completes.
  if (_waiting->pending.count(request.id))
    co_return ProbeReply{std::nullopt, QStringLiteral("Probe %1 is already pending").arg(request.id)};
  const Completion<ProbeReply> reply;
  _waiting->pending.emplace(request.id, reply);
  Q_EMIT requestProbe(request);
  // Nothing of this object is touched after the wait: it may be gone by then.
  ProbeReply result = co_await reply.wait();
  co_return result;
}

void ComputerProbeIsolate::receiveResult(quint64 generation, const ProbeResult& result) {
  if (generation != _generation || _disposed) return;
  const auto it = _waiting->pending.find(result.id);
  if (it == _waiting->pending.end()) return;
  const Completion<ProbeReply> reply = it->second;
  // Erased before completing, so the resumed waiter can probe again with the same id.
  _waiting->pending.erase(it);
  reply.complete(ProbeReply{result, {}});
}

std::size_t ComputerProbeIsolate::pendingCount() const { return _waiting->pending.size(); }

void ComputerProbeIsolate::stopWorker() {
  _readyTimer.stop();
  _workerReady = false;
  ++_generation;  // whatever the old worker still sends is dropped
  if (!_worker) return;
  // Calls already queued to this object can still arrive after the disconnect; the raised
  // generation catches those.
  disconnect(_workerObject, nullptr, this, nullptr);
  disconnect(this, &ComputerProbeIsolate::requestProbe, _workerObject, nullptr);
  // The stop queues behind requests already posted to the worker, and the wait below blocks the
  // calling thread until the worker ends or the join timeout passes.
  QMetaObject::invokeMethod(_workerObject, &ComputerProbeWorker::stop, Qt::QueuedConnection);
  if (_worker->wait(QDeadlineTimer(_settings.joinTimeoutMs))) {
    _worker.reset();
  } else {
    // Destroying a running QThread aborts the process; a wedged worker is let go instead.
    qWarning("computer probe worker did not stop; leaving it behind");
    (void)_worker.release();
  }
  _workerObject = nullptr;
}

void ComputerProbeIsolate::dispose() {
  if (_disposed) return;
  // Set first, so a waiter resumed below that asks for another start or probe gets the disposed
  // error instead of launching a new worker.
  _disposed = true;
  stopWorker();
  _starting = false;
  // Moved into a local so that resumed waiters cannot change the map while the loop walks it.
  auto pending = std::move(_waiting->pending);
  _waiting->pending.clear();
  finishStart(disposedError);
  for (auto& [id, reply] : pending) reply.complete(ProbeReply{std::nullopt, disposedError});
}

}  // namespace halvex
