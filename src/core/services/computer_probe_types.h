#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaType>
#include <QString>
#include <memory>
#include <optional>

#include "core/platform/neighbour_table.h"
#include "core/platform/process_runner.h"

// The computer probe's messages. In their own namespace: the projector prober has an unrelated
// ProbeResult of its own.
namespace halvex::computer_probe {

enum class ProbeConnectionStatus { online, booting, offline };

// One probe, copied to the worker. The computer list always sends the defaults below.
struct ProbeRequest {
  qint64 id = 0;
  QString ipAddress;
  QList<quint16> tcpPorts{445, 135, 139, 3389};
  int pingTimeoutMs = 800;
  int tcpTimeoutMs = 400;
  int arpDelayMs = 300;
  bool useArp = true;
};

struct ProbeResult {
  qint64 id = 0;
  ProbeConnectionStatus status = ProbeConnectionStatus::offline;
  qint64 latencyMs = 0;

  bool operator==(const ProbeResult&) const = default;
};

// The result, or why the probe could not be carried out (then `result` is empty).
struct ProbeReply {
  std::optional<ProbeResult> result;
  QString error;
};

// What the computer list probes with; tests put a fake in its place.
class ComputerProber {
 public:
  virtual ~ComputerProber() = default;
  // Empty when the prober is ready, else the error.
  virtual QCoro::Task<QString> start() = 0;
  virtual QCoro::Task<ProbeReply> probe(ProbeRequest request) = 0;
  // Fails every pending probe; later probes fail too.
  virtual void dispose() = 0;
};

// What the worker probes with.
struct ProbeEnvironment {
  std::shared_ptr<ProcessRunner> processRunner = systemProcessRunner();
  std::shared_ptr<NeighbourTable> neighbourTable = systemNeighbourTable();
};

}  // namespace halvex::computer_probe

Q_DECLARE_METATYPE(halvex::computer_probe::ProbeRequest)
Q_DECLARE_METATYPE(halvex::computer_probe::ProbeResult)
