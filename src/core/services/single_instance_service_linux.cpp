#include "core/services/single_instance_service.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace halvex {

// An abstract-namespace UNIX socket bound to the name: visible to every user of the machine
// (its network namespace), never left behind as a file, and unbound by the kernel when the
// last descriptor closes, which is at the latest when the process dies.
SingleInstanceResult SingleInstanceService::acquire(const QString& name) {
  const QByteArray bytes = name.toUtf8();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path[0] stays 0: the abstract namespace.
  if (bytes.isEmpty() || size_t(bytes.size()) > sizeof(addr.sun_path) - 1) return SingleInstanceResult::error;
  std::memcpy(addr.sun_path + 1, bytes.constData(), size_t(bytes.size()));
  const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(bytes.size()));

  // Close-on-exec: a program we start must not keep the lock after we are gone.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return SingleInstanceResult::error;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0) {
    // Held for the rest of the process's life; nothing closes it.
    return SingleInstanceResult::firstInstance;
  }
  const int err = errno;
  ::close(fd);
  return err == EADDRINUSE ? SingleInstanceResult::alreadyRunning : SingleInstanceResult::error;
}

}  // namespace halvex
