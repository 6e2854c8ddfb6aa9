#include "core/platform/stream_send.h"

namespace halvex {

// Everything goes through the socket object.
qsizetype sendWithoutBlocking(qintptr, const char*, qsizetype) { return 0; }

}  // namespace halvex
