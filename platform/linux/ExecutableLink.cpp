/*
 * Resolves a link to its target path and cuts off the mark that Linux adds once the executable has
 * been deleted.
 */
#include "platform/linux/ExecutableLink.h"

#include <unistd.h>

namespace qlx::platform {

std::string ReadExecutableLink(const std::string& link) {
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
  // readlink shortens silently, so a target that fills all 4096 bytes may be incomplete and is
  // refused.
  if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return std::string();
  buffer.resize(static_cast<size_t>(length));
  const std::string deleted = " (deleted)";
  if (buffer.size() > deleted.size() && buffer.ends_with(deleted))
    buffer.resize(buffer.size() - deleted.size());
  return buffer;
}

}  // namespace qlx::platform
