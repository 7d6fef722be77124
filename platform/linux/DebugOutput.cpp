/*
 * Writes bytes to standard error, resuming after partial writes and signals; on another failure
 * the rest is dropped without a report.
 */
#include "platform/DebugOutput.h"

#include <unistd.h>

#include <cerrno>

namespace qlx::platform {

void WriteDebugOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace qlx::platform
