#pragma once

#include <string>

namespace qlx::platform {

// The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is usable.
std::string UserConfigFolder();
// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is usable.
std::string UserDataFolder();

}  // namespace qlx::platform
