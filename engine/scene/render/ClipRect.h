#pragma once

#include <cstdint>

namespace qlx {

// A scissor rectangle in screen pixels, y downwards; all zero means no clip.
struct ClipRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const ClipRect&) const = default;
};

}  // namespace qlx
