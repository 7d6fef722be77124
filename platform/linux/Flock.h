#pragma once

#include <sys/file.h>

#include <cerrno>

namespace qlx::platform {

// flock(), retried while a signal interrupts it; 0 or -1 with errno as flock() leaves it.
inline int FlockRetried(int descriptor, int operation) {
  int result = 0;
  do {
    result = ::flock(descriptor, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace qlx::platform
