#pragma once

#include <cstdint>
#include <vector>

namespace qlx {

// How wide the strokes of a shape are: of a glyph, or of the part of its shadow that shows beside it.
class LookStroke {
 public:
  // The mean, over the set cells of a width × height mask (rows top first), of the shorter of the
  // horizontal and the vertical run of set cells through each: 2 for a stem two pixels wide, about 1.2 for
  // the L a shadow one pixel off its glyph shows, about 1.7 for the sample font's antialiased strokes. 0 for
  // an empty mask or one of the wrong size.
  static double Width(const std::vector<bool>& mask, int32_t width, int32_t height);
};

}  // namespace qlx
