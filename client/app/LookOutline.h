#pragma once

#include <cstdint>
#include <vector>

namespace qlx {

// Whether the shadow of a text is an outline: a rim all around its glyphs, so that the eye reads the glyphs
// against the rim and not against the ground beyond it.
class LookOutline {
 public:
  // Whether the rim's set cells reach past the shape's on each of the four sides, in width × height masks
  // (rows top first): an outline, or a glyph drawn over a grown copy of itself; a shadow one pixel to a side
  // reaches past on two sides only. False for an empty mask or masks of the wrong size.
  static bool Surrounds(const std::vector<bool>& shape, const std::vector<bool>& rim, int32_t width,
                        int32_t height);
};

}  // namespace qlx
