#pragma once

#include <sys/types.h>

namespace halvex::file_io_calls {

// The system calls through which the whole-file writers go, in one table so that tests can put
// recording or failing ones in their place (the order write, fsync, rename is what keeps a
// file whole across a crash).
struct Calls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*link)(const char* from, const char* to);
  int (*unlink)(const char* path);
};

// The table in use; the system's own calls unless a test replaced them.
Calls& current();
// The system's own calls.
Calls systemCalls();

}  // namespace halvex::file_io_calls
