#include <QStringList>
#include <vector>

#include "core/platform/ipv4_address.h"
#include "core/services/panasonic_protocol_service.h"
#include "core/services/task_batch.h"

namespace halvex {

namespace {

constexpr int kDiscoveryBatch = 50;
constexpr int kLastHost = 254;

// The listener may drop the stream in the middle of a batch: every exchange holds its own copy
// of the service and is aborted then, and the frame never awaits an exchange directly.
QCoro::AsyncGenerator<FoundProjector> discover(PanasonicProtocolService service, QString prefix, int port,
                                               QString login, QString password) {
  // Only a strict three-part prefix and a real port; anything else finds nothing.
  if (!isValidIpv4(prefix + QStringLiteral(".1")) || port < 1 || port > 65535) co_return;
  for (int first = 1; first <= kLastHost; first += kDiscoveryBatch) {
    const int last = std::min(kLastHost, first + kDiscoveryBatch - 1);
    TaskBatch<std::optional<FoundProjector>> batch;
    const std::stop_token stop = batch.stopToken();
    for (int host = first; host <= last; ++host)
      batch.start([service, ip = prefix + QLatin1Char('.') + QString::number(host), port, login, password, stop] {
        return service.pingProjector(ip, port, login, password, stop);
      });
    std::vector<std::optional<FoundProjector>> found = co_await batch.all();
    for (auto& entry : found)
      if (entry) co_yield *entry;
  }
}

}  // namespace

std::optional<FoundProjector> discoveryEntry(const QString& ip, const ExchangeResult& result) {
  const QString& reply = result.reply;
  if (reply == QStringLiteral("Timeout") || reply.contains(QStringLiteral("Error")) || reply.isEmpty())
    return std::nullopt;
  if (reply == QStringLiteral("ERRA")) return FoundProjector{ip, ip, ProbeResult::unauthorized};
  if (reply.startsWith(QStringLiteral("ER"))) return std::nullopt;
  return FoundProjector{ip, reply, result.protectedMode ? ProbeResult::online : ProbeResult::unprotected};
}

QCoro::AsyncGenerator<FoundProjector> PanasonicProtocolService::scanNetwork(QString prefix, int port, QString login,
                                                                            QString password) const {
  // Passes a copy of the service, so the generator does not depend on this instance staying alive.
  return discover(*this, std::move(prefix), port, std::move(login), std::move(password));
}

QCoro::Task<std::optional<FoundProjector>> PanasonicProtocolService::pingProjector(QString ip, int port, QString login,
                                                                                    QString password,
                                                                                    std::stop_token stop) const {
  const QString command = QStringLiteral("QID");
  const ExchangeResult result = co_await sendSingleCommandEx(ip, port, login, password, command, std::move(stop));
  co_return discoveryEntry(ip, result);
}

}  // namespace halvex
