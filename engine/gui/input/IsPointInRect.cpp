/*
 * Compares per axis against the smaller and the larger coordinate, so corners of zero distance
 * still accept points within the tolerance.
 */
#include "engine/gui/input/IsPointInRect.h"

#include <algorithm>

namespace qlx {

bool IsPointInRect(const Vector2f& point, const Vector2f& a, const Vector2f& b) {
  constexpr float kTolerance = 0.0001f;
  return point.x >= std::min(a.x, b.x) - kTolerance && point.x <= std::max(a.x, b.x) + kTolerance &&
         point.y >= std::min(a.y, b.y) - kTolerance && point.y <= std::max(a.y, b.y) + kTolerance;
}

}  // namespace qlx
