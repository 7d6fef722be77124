#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qlx::test {

// The whole content of the file as bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

// Re-reads the file until it holds a complete line that starts with the prefix, or limitMs pass; answers
// the rest of that line. `text` keeps the last content read.
std::optional<std::string> WaitForFileLine(const std::filesystem::path& path, const std::string& prefix,
                                           std::string& text, int64_t limitMs);

// Re-reads the file until a complete line contains the fragment (anywhere, as in a log line after its time
// stamp), or limitMs pass. `text` keeps the last content read.
bool WaitForLineWith(const std::filesystem::path& path, const std::string& fragment, std::string& text,
                     int64_t limitMs);

}  // namespace qlx::test
