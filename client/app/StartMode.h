#pragma once

#include <string_view>

namespace qlx {

// How the program was started: by the launcher with one copy only ("-a"), by the launcher with several
// copies allowed ("-am"), or plainly (anything else, also no switch).
enum class StartMode { Plain, Launcher, LauncherMultiple };

// The mode of the switch argument, compared lower-cased and exactly.
StartMode StartModeOf(std::string_view argument);

inline bool IsLauncherMode(StartMode mode) { return mode != StartMode::Plain; }

}  // namespace qlx
