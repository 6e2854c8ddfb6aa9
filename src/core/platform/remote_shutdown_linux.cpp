#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "core/platform/ipv4_address.h"
#include "core/platform/remote_shutdown.h"
#include "core/platform/user_folder.h"

namespace halvex {

namespace {

// The file holds a password: it must be the operator's own and closed to everyone else.
QString authFileProblem(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
    return QStringLiteral("远程关机认证文件不是当前用户的普通文件，已拒绝使用：") + path;
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 || (info.st_mode & S_IRUSR) == 0)
    return QStringLiteral("远程关机认证文件权限不安全（应为 0600），已拒绝使用：") + path;
  return {};
}

}  // namespace

QString remoteShutdownAuthFile() { return QDir(userFolderLocation()).filePath(QStringLiteral("remote_shutdown.auth")); }

// Samba's client speaks the Windows remote-shutdown RPC. Without an authentication file the
// operator's Kerberos ticket stands in for the Windows logon; without one either the command
// fails and says so by its exit code.
QCoro::Task<RemoteShutdownResult> shutdownRemoteComputer(ProcessRunner& runner, QString ip, QString authFile,
                                                         int timeoutMs) {
  if (!isValidIpv4(ip)) co_return RemoteShutdownResult{};
  QStringList arguments{QStringLiteral("rpc"), QStringLiteral("shutdown"), QStringLiteral("-I"), ip,
                        QStringLiteral("-f"),  QStringLiteral("-t"),       QStringLiteral("0")};
  if (!authFile.isEmpty() && QFileInfo(authFile).exists()) {
    const QString problem = authFileProblem(authFile);
    if (!problem.isEmpty()) co_return RemoteShutdownResult{.refused = problem};
    arguments << QStringLiteral("-A") << authFile;
  } else {
    arguments << QStringLiteral("--use-kerberos=required");
  }
  const auto result = co_await runner.run(QStringLiteral("net"), arguments, timeoutMs);
  co_return RemoteShutdownResult{.sent = result.started && !result.timedOut && result.exitCode == 0};
}

}  // namespace halvex
