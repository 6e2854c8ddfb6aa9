/*
 * Awaits the Windows shutdown command, where /t 0 drops the delay and /f forces programs closed; a
 * timeout counts as failure.
 */
#include "core/platform/local_shutdown.h"

namespace halvex {

QCoro::Task<bool> shutdownThisComputer(ProcessRunner& runner, int timeoutMs) {
  const QStringList arguments{QStringLiteral("/s"), QStringLiteral("/t"), QStringLiteral("0"), QStringLiteral("/f")};
  const auto result = co_await runner.run(QStringLiteral("shutdown"), arguments, timeoutMs);
  co_return result.started && !result.timedOut && result.exitCode == 0;
}

}  // namespace halvex
