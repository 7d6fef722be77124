#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// One of eight directions, each covering π/4 around its angle from the −x axis; 7 for a null or
// non-finite vector.
int32_t DirectionOfVector(const Vector2f& vector);
// The direction of a cell offset; 7 for (0, 0).
int32_t DirectionOfCellOffset(int16_t dx, int16_t dy);

}  // namespace qlx
