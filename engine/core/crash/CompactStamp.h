#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx::platform {
class SafeText;
}

namespace qlx {

// "yyyymmdd" + separator + "hhmmss" of a file time (no time-zone change).
std::string FormatCompactStamp(uint64_t file_time, std::string_view separator);
// The same text, appended without allocation (safe in a signal handler).
void AppendCompactStamp(platform::SafeText& text, uint64_t file_time, const char* separator);

}  // namespace qlx
