#pragma once

#include <QObject>
#include <functional>

#include "core/services/computer_probe_types.h"

namespace halvex::computer_probe {

// The worker side of the computer probe: lives on the probe thread and runs every request as it
// arrives, so several probes interleave and results may leave in any order. Talks to the UI side
// only through its queued signals and slots, with copied values.
class ComputerProbeWorker : public QObject {
  Q_OBJECT
 public:
  // `generation` tags every message, so that the owner can drop those of a worker it gave up on.
  ComputerProbeWorker(ProbeEnvironment environment, quint64 generation, std::function<void()> beforeReady = {});

  // Whole milliseconds until a TCP connection to ip:port was made, or -1.
  QCoro::Task<qint64> _tcpProbeInIsolate(QString ip, quint16 port, int timeoutMs);
  // The reply time of one echo request, or -1.
  QCoro::Task<qint64> _pingInIsolate(QString ip, int timeoutMs);
  QCoro::Task<std::optional<QString>> _getMacFromArpInIsolate(QString ip);
  // Ports at once; then ping; then, after the ARP delay, the neighbour table.
  QCoro::Task<ProbeResult> runProbe(ProbeRequest request);

  int inFlight() const { return _inFlight; }

 public Q_SLOTS:
  // The first message: tells the owner that requests can come.
  void announce();
  void handleRequest(halvex::computer_probe::ProbeRequest request);
  // Ends open connections, waits and child processes; quits the thread's loop once every probe
  // under way has finished.
  void stop();

 Q_SIGNALS:
  void ready(quint64 generation);
  void probed(quint64 generation, halvex::computer_probe::ProbeResult result);

 private:
  QCoro::Task<> _run(ProbeRequest request);
  QCoro::Task<> _delay(int ms);
  void quitWhenDrained();

  ProbeEnvironment _environment;
  quint64 _generation;
  std::function<void()> _beforeReady;
  int _inFlight = 0;
  bool _stopping = false;
};

// The first port result of 0 or more, in port order.
std::optional<qint64> firstAnsweredPort(const QList<qint64>& portResults);

}  // namespace halvex::computer_probe
