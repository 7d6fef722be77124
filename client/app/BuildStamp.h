#pragma once

#include <string>

namespace qlx {

// The build's date and time ("Dec 15 2026 00:41:07"), shown in the window title and the main menu.
std::string BuildStamp();

}  // namespace qlx
