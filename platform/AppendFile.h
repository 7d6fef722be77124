#pragma once

#include <string>
#include <string_view>

namespace qlx::platform {

// Opens (creating, 0600) the UTF-8 path, appends the bytes and closes it again. Never logs: the log's
// file target writes through it. False when any step failed.
bool AppendToFile(const std::string& path, std::string_view bytes);

// Creates the file or empties it, then closes it. Never logs.
bool TruncateFile(const std::string& path);

}  // namespace qlx::platform
