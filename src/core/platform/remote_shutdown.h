#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "core/platform/process_runner.h"

namespace halvex {

struct RemoteShutdownResult {
  bool sent = false;  // the command ran and exited with 0
  QString refused;    // why nothing was run, for the event log; empty when that was not the reason
};

// The credentials file for remote shutdowns in the per-user folder ("remote_shutdown.auth").
QString remoteShutdownAuthFile();

// Asks the Windows computer at `ip` to shut down now, closing its programs by force. When
// `authFile` exists it supplies the account (Samba's "-A" format, readable by its owner only;
// any other file is refused and nothing is run); otherwise the operator's own rights are used.
// The password never appears in an argument list. An address that is not strict dotted IPv4
// runs nothing.
QCoro::Task<RemoteShutdownResult> shutdownRemoteComputer(ProcessRunner& runner, QString ip, QString authFile,
                                                         int timeoutMs = 30000);

}  // namespace halvex
