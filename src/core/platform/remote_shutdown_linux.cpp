#include "core/platform/ipv4_address.h"
#include "core/platform/remote_shutdown.h"

namespace halvex {

// Samba's client speaks the Windows remote-shutdown RPC. The operator's Kerberos ticket stands
// in for the Windows logon; without one the command fails and says so by its exit code.
QCoro::Task<bool> shutdownRemoteComputer(ProcessRunner& runner, QString ip, int timeoutMs) {
  if (!isValidIpv4(ip)) co_return false;
  const QStringList arguments{QStringLiteral("rpc"), QStringLiteral("shutdown"),
                              QStringLiteral("-I"),  ip,
                              QStringLiteral("-f"),  QStringLiteral("-t"),
                              QStringLiteral("0"),   QStringLiteral("--use-kerberos=required")};
  const auto result = co_await runner.run(QStringLiteral("net"), arguments, timeoutMs);
  co_return result.started && !result.timedOut && result.exitCode == 0;
}

}  // namespace halvex
