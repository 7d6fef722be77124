#pragma once

#include <cstdint>

namespace qlx {

// The drawable size of the window in pixels.
struct WindowSize {
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const WindowSize&) const = default;
};

}  // namespace qlx
