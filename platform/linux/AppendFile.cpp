/*
 * Appends bytes to a file or empties it, creating it for the owner alone when absent. Both
 * operations open and close the file on each call, so no descriptor is kept between them.
 */
#include "platform/AppendFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/NativePath.h"

namespace qlx::platform {

namespace {

int OpenFor(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(NativePath(path).c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

// Empty input still creates the file. After a failure, part of the bytes may already be in it.
bool AppendToFile(const std::string& path, std::string_view bytes) {
  const int fd = OpenFor(path, O_APPEND);
  if (fd < 0) return false;
  bool ok = true;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    // write() may accept fewer bytes than given; the loop goes on with the remainder.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  // On Linux the descriptor is gone even when close() reports EINTR, so that counts as success and
  // is not retried.
  if (::close(fd) != 0 && errno != EINTR) ok = false;
  return ok;
}

bool TruncateFile(const std::string& path) {
  const int fd = OpenFor(path, O_TRUNC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace qlx::platform
