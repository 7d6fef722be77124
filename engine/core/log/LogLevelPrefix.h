#pragma once

#include <cstdint>

namespace qlx {

// The text a plain log line writes before a line of the level: "Warning: ", "Error: ", "Fatal: "
// or nothing.
constexpr const char* LogLevelPrefix(int32_t level) {
  switch (level) {
    case 2:
      return "Warning: ";
    case 3:
      return "Error: ";
    case 4:
      return "Fatal: ";
    default:
      return "";
  }
}

}  // namespace qlx
