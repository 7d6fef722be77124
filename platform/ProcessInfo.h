#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qlx::platform {

// The running program's path (/proc/self/exe); empty when it cannot be read.
std::string ExecutablePath();
// The process's arguments as given (/proc/self/cmdline split at NUL); nothing when it cannot be read.
std::optional<std::vector<std::string>> CommandLineArguments();

}  // namespace qlx::platform
