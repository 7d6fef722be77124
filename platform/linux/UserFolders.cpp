#include "platform/UserFolders.h"

#include "platform/Environment.h"

namespace qlx::platform {

namespace {

// A relative or empty XDG variable is ignored, as the base-directory rules ask.
std::string XdgFolder(const char* variable, const char* below_home) {
  const auto value = GetEnv(variable);
  if (value && !value->empty() && value->front() == '/') return *value;
  const auto home = GetEnv("HOME");
  if (!home || home->empty()) return std::string();
  std::string folder = *home;
  if (folder.back() != '/') folder += '/';
  return folder + below_home;
}

}  // namespace

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

}  // namespace qlx::platform
