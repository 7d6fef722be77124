/*
 * Reads the running program's path and arguments from /proc/self, so neither has to be passed down
 * from main.
 */
#include "platform/ProcessInfo.h"

#include <fstream>
#include <iterator>

#include "platform/linux/ExecutableLink.h"

namespace qlx::platform {

std::string ExecutablePath() { return ReadExecutableLink("/proc/self/exe"); }

std::optional<std::vector<std::string>> CommandLineArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  std::vector<std::string> arguments;
  size_t start = 0;
  // A zero byte ends each argument: the bytes a, 0, 0, b, 0 give "a", an empty argument and "b",
  // with nothing after the last zero.
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

}  // namespace qlx::platform
