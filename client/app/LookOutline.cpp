/*
 * Compares the bounding boxes of two masks. Surrounds checks the sizes first, because BoundsOf
 * indexes a mask without checking. Only the outermost set cells matter, not which cells between
 * them are set.
 */
#include "client/app/LookOutline.h"

#include <algorithm>

namespace qlx {

namespace {

// The set cells' bounds: x1, y1, x2, y2 (exclusive); x1 > x2 when none is set.
struct Bounds {
  // Starting inverted lets the first set cell replace all four values.
  int32_t x1 = INT32_MAX;
  int32_t y1 = INT32_MAX;
  int32_t x2 = INT32_MIN;
  int32_t y2 = INT32_MIN;
};

Bounds BoundsOf(const std::vector<bool>& mask, int32_t width, int32_t height) {
  Bounds bounds;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (!mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]) continue;
      bounds.x1 = std::min(bounds.x1, x);
      bounds.y1 = std::min(bounds.y1, y);
      // The end is exclusive: a lone cell at x = 3 spans 3 to 4.
      bounds.x2 = std::max(bounds.x2, x + 1);
      bounds.y2 = std::max(bounds.y2, y + 1);
    }
  }
  return bounds;
}

}  // namespace

bool LookOutline::Surrounds(const std::vector<bool>& shape, const std::vector<bool>& rim, int32_t width,
                            int32_t height) {
  const size_t cells = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
  if (cells == 0 || shape.size() != cells || rim.size() != cells) return false;
  const Bounds inner = BoundsOf(shape, width, height);
  const Bounds outer = BoundsOf(rim, width, height);
  if (inner.x1 >= inner.x2 || outer.x1 >= outer.x2) return false;
  // Across, a shape at 2 to 5 passes with a rim at 1 to 6, but not with one at 3 to 6.
  return outer.x1 < inner.x1 && outer.y1 < inner.y1 && outer.x2 > inner.x2 && outer.y2 > inner.y2;
}

}  // namespace qlx
