/*
 * Turns a vector or cell offset into one of eight direction numbers, with 7 also standing for no
 * usable direction.
 */
#include "game/model/UnitDirection.h"

#include <cmath>
#include <numbers>

namespace qlx {

int32_t DirectionOfVector(const Vector2f& vector) {
  if (!std::isfinite(vector.x) || !std::isfinite(vector.y)) return 7;
  if (vector.Length() < 1e-6f) return 7;
  const double angle = vector.Angle();
  // Adding half a sector rounds to the nearest direction: angle π/4 gives floor(1.5) = 1. The fmod
  // below wraps sector 8 to 0.
  const double sector = std::floor((angle * 8.0 + std::numbers::pi) / (2.0 * std::numbers::pi));
  if (!std::isfinite(sector)) return 7;
  return static_cast<int32_t>(std::fmod(sector, 8.0));
}

int32_t DirectionOfCellOffset(int16_t dx, int16_t dy) {
  if (dx == 0 && dy == 0) return 7;
  return DirectionOfVector(Vector2f(static_cast<float>(dx), static_cast<float>(dy)));
}

}  // namespace qlx
