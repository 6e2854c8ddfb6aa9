// The reply-to-display rules: any set of monitoring replies turns into record changes without
// a crash, and a failed probe never claims a connection.
#include <QList>
#include <cstdlib>

#include "features/workspace/domain/telemetry_changes.h"
#include "fuzz_support.h"

using namespace halvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kKeys[] = {"modelName", "serialNumber", "power",       "shutter",   "input", "signal",
                                      "runtime",   "intakeTemp",   "exhaustTemp", "acVoltage", "errors"};
  fuzz::Input in(data, size);
  const uint8_t header = in.byte();
  const QList<QByteArray> replies = in.rest().split('\n');
  ProjectorTelemetry telemetry;
  for (int i = 0; i < replies.size() && i < 11; ++i) {
    // Bit i of the header leaves a key out, as a shorter reply set would.
    if (i < 8 && (header >> i) & 1) continue;
    telemetry.insert(QString::fromLatin1(kKeys[i]), QString::fromLatin1(replies[i]));
  }
  const auto probe = static_cast<ProbeResult>(header % 4);
  const ProjectorNodeChanges changes = telemetryChanges(probe, telemetry);
  if (probe == ProbeResult::offline && changes.connectionStatus != ConnectionStatus::offline) std::abort();

  // The same text as one exchange's reply, protected or not.
  const ExchangeResult result{QString::fromLatin1(replies.value(0)), (header & 0x10) != 0};
  const ProbeResult classified = classifyProbe(result);
  const auto found = discoveryEntry(QStringLiteral("127.0.0.1"), result);
  if (found && classified == ProbeResult::offline) std::abort();
  return 0;
}
