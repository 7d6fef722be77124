#pragma once

#include <string_view>

namespace qlx::platform {

// The debugger's output: the bytes go to standard error, unbuffered. Never logs.
void WriteDebugOutput(std::string_view bytes);

}  // namespace qlx::platform
