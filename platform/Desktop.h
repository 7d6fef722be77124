#pragma once

#include <cstdint>
#include <string>

namespace qlx::platform {

// Hands a target (a web address or a folder) to the desktop's opener, "xdg-open", as its only argument:
// no shell, a new session, and the child is reaped in the background so no zombie stays. Answers the
// child's process id, or 0 when it could not be started.
int32_t OpenWithDesktop(const std::string& target);

}  // namespace qlx::platform
