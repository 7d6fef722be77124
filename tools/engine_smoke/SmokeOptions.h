#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qlx::smoke {

struct SmokeOptions {
  int32_t frames = 0;  // frames to draw before shutting down; 0 runs until the window is closed
  int32_t max_fps = 100;
  std::string storage = ".";  // folder of log.txt
};

// "--frames N", "--maxfps N", "--storage DIR" in any order; nothing else.
std::optional<SmokeOptions> ParseSmokeOptions(int argc, const char* const* argv);

}  // namespace qlx::smoke
