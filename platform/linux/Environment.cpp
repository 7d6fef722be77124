/*
 * Reads, sets and removes variables of this process; an unset variable reads as nullopt, an empty
 * one as an empty string.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace qlx::platform {

std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetEnv(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void UnsetEnv(const std::string& name) { ::unsetenv(name.c_str()); }

}  // namespace qlx::platform
