/*
 * Makes one non-blocking send and folds its result into a count: a full buffer or an interruption
 * reads as 0, other errors as -1.
 */
#include "core/platform/stream_send.h"

#include <sys/socket.h>

#include <cerrno>

namespace halvex {

qsizetype sendWithoutBlocking(qintptr descriptor, const char* data, qsizetype size) {
  if (descriptor < 0 || size <= 0) return 0;
  const ssize_t n = ::send(static_cast<int>(descriptor), data, static_cast<size_t>(size), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n >= 0) return n;
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

}  // namespace halvex
