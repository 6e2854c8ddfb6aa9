#pragma once

#include <QtGlobal>

namespace halvex {

// Writes to the connected stream socket `descriptor` what it takes at once, without blocking
// and without a SIGPIPE: the count written (0 when it takes nothing now, or where the system
// has no such call: the caller then writes through its socket object), -1 when the connection
// has failed.
qsizetype sendWithoutBlocking(qintptr descriptor, const char* data, qsizetype size);

}  // namespace halvex
