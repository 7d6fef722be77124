#pragma once

#include "engine/core/base/Vector2.h"

namespace qlx {

// Whether the point lies in the rectangle of the two corners (in any order), edges included within 0.0001.
bool IsPointInRect(const Vector2f& point, const Vector2f& a, const Vector2f& b);

}  // namespace qlx
