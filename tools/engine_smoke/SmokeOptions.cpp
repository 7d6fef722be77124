/*
 * Reads the command line as pairs of name and value over the defaults; an unknown name, a missing
 * value or a bad number rejects the whole line.
 */
#include "tools/engine_smoke/SmokeOptions.h"

#include <charconv>
#include <string_view>

namespace qlx::smoke {

namespace {

std::optional<int32_t> ParseCount(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 with end before the
  // x; comparing end refuses it.
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<SmokeOptions> ParseSmokeOptions(int argc, const char* const* argv) {
  SmokeOptions options;
  for (int index = 1; index < argc; index += 2) {
    const std::string_view name = argv[index];
    if (index + 1 >= argc) return std::nullopt;
    const std::string_view value = argv[index + 1];
    // An empty folder falls through to ParseCount, which fails on empty text.
    if (name == "--storage" && !value.empty()) {
      options.storage = std::string(value);
      continue;
    }
    const std::optional<int32_t> count = ParseCount(value);
    if (!count) return std::nullopt;
    if (name == "--frames") {
      options.frames = *count;
    } else if (name == "--maxfps") {
      options.max_fps = *count;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace qlx::smoke
