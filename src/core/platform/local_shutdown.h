#pragma once

#include "core/platform/process_runner.h"

#include <QCoro/QCoroTask>

namespace halvex {

// Shuts this computer down now, closing its programs by force. True only when the system's
// command was started and exited with 0; the caller decides what a failure means.
QCoro::Task<bool> shutdownThisComputer(ProcessRunner& runner, int timeoutMs = 30000);

}  // namespace halvex
