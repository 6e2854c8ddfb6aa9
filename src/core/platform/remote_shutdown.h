#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "core/platform/process_runner.h"

namespace halvex {

// Asks the Windows computer at `ip` to shut down now, closing its programs by force, with the
// rights of the logged-on operator (no credentials are passed). True only when the command
// exited with 0; an address that is not strict dotted IPv4 runs nothing and gives false.
QCoro::Task<bool> shutdownRemoteComputer(ProcessRunner& runner, QString ip, int timeoutMs = 30000);

}  // namespace halvex
