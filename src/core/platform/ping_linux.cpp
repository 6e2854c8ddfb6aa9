#include <algorithm>

#include "core/platform/ipv4_address.h"
#include "core/platform/ping.h"

namespace halvex {

namespace {
// ping's own wait ends first; this only guards against a program that hangs.
constexpr int processMarginMs = 2000;
}  // namespace

QCoro::Task<std::optional<qint64>> pingHost(ProcessRunner& runner, QString ip, int timeoutMs, std::stop_token stop) {
  if (!isValidIpv4(ip)) co_return std::nullopt;
  const QString waitSeconds = QString::number(std::max(timeoutMs, 1) / 1000.0, 'f', 3);
  // Built before the call: g++ 12 miscompiles QStringLiteral temporaries in coroutine arguments.
  const QStringList arguments{QStringLiteral("-c"),
                              QStringLiteral("1"),
                              QStringLiteral("-W"),
                              waitSeconds,
                              QStringLiteral("-n"),
                              QStringLiteral("--"),
                              ip};
  std::map<QString, QString> environment{{QStringLiteral("LC_ALL"), QStringLiteral("C")}};
  const auto result = co_await runner.run(QStringLiteral("ping"), arguments, std::max(timeoutMs, 1) + processMarginMs,
                                          std::move(environment), std::move(stop));
  if (!result.started || result.timedOut || result.exitCode != 0) co_return std::nullopt;
  co_return parsePingLatency(result.standardOutput);
}

}  // namespace halvex
