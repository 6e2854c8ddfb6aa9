#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "core/services/computer_probe_types.h"

class QThread;

namespace halvex {

namespace computer_probe {
class ComputerProbeWorker;
}

struct ComputerProbeIsolateSettings {
  computer_probe::ProbeEnvironment environment;
  int readyTimeoutMs = 5000;
  // How long stopping may take before the thread is let go (only a wedged worker gets there).
  int joinTimeoutMs = 10000;
  // Runs on the worker thread before it reports ready (tests delay readiness with it).
  std::function<void()> beforeReady;
};

// The UI side of the background probe worker: one QThread with its own event loop. Requests and
// results travel as copied values through queued signals, tied together by the request id.
class ComputerProbeIsolate : public QObject, public computer_probe::ComputerProber {
  Q_OBJECT
 public:
  static inline const QString notReadyError = QStringLiteral("ComputerProbeIsolate did not become ready in time");
  static inline const QString disposedError = QStringLiteral("Isolate disposed");

  explicit ComputerProbeIsolate(ComputerProbeIsolateSettings settings = {}, QObject* parent = nullptr);
  ~ComputerProbeIsolate() override;

  // Completes when the worker has reported ready; a start under way is joined, not repeated.
  // A worker that is not ready in time is stopped and cleaned up, and the next call starts anew.
  QCoro::Task<QString> start() override;
  QCoro::Task<computer_probe::ProbeReply> probe(computer_probe::ProbeRequest request) override;
  // Stops the worker (its loop quits, its child processes end, the thread is joined) and fails
  // every pending request with "Isolate disposed".
  void dispose() override;

  bool isReady() const { return _workerReady; }
  bool isStarting() const { return _starting; }
  bool hasWorker() const { return _worker != nullptr; }
  std::size_t pendingCount() const;
  quint64 generation() const { return _generation; }

  // The one place results come in; a result whose id is not pending is dropped.
  void receiveResult(quint64 generation, const computer_probe::ProbeResult& result);

 Q_SIGNALS:
  void requestProbe(halvex::computer_probe::ProbeRequest request);

 private:
  void beginStart();
  void finishStart(const QString& error);
  void onWorkerReady(quint64 generation);
  void stopWorker();

  ComputerProbeIsolateSettings _settings;
  std::unique_ptr<QThread> _worker;
  computer_probe::ComputerProbeWorker* _workerObject = nullptr;  // lives on _worker, deletes itself
  bool _workerReady = false;
  bool _starting = false;
  bool _disposed = false;
  quint64 _generation = 0;
  // The waiting results (kept out of this header: moc cannot parse the coroutine headers).
  struct Waiting;
  std::unique_ptr<Waiting> _waiting;
  QTimer _readyTimer;
};

}  // namespace halvex
