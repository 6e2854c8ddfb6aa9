#include "core/platform/local_shutdown.h"

namespace halvex {

// systemd's own power-off: running programs are told to end and then stopped, as the Windows
// forced shutdown does. An unprivileged operator gets it through polkit (the desktop's rule
// for the logged-on user); otherwise the command fails and says so by its exit code.
QCoro::Task<bool> shutdownThisComputer(ProcessRunner& runner, int timeoutMs) {
  const QStringList arguments{QStringLiteral("poweroff")};
  const auto result = co_await runner.run(QStringLiteral("systemctl"), arguments, timeoutMs);
  co_return result.started && !result.timedOut && result.exitCode == 0;
}

}  // namespace halvex
