/*
 * Builds the vector's larger operations on Length, whose exact 0 is what Normalize, SetLength and
 * PlanarAngle test before they divide or scale.
 */
#include "engine/core/base/Vector3f.h"

#include <cmath>

#include "engine/core/base/Vector2.h"

namespace qlx {

float Vector3f::Length() const {
  const float squared = LengthSquared();
  return squared == 0.0f ? 0.0f : std::sqrt(squared);
}

// A tolerance, unlike the exact test in Normalize: a length of 0.0000005 counts as zero here, yet
// Normalize still divides by it.
bool Vector3f::IsZero() const { return Length() < 0.000001f; }

float Vector3f::Normalize() {
  const float length = Length();
  if (length != 0.0f) {
    x /= length;
    y /= length;
    z /= length;
  }
  return length;
}

void Vector3f::SetLength(float length) {
  if (Normalize() != 0.0f) *this *= length;
}

void Vector3f::RotateXY(float r) {
  if (x == 0.0f && y == 0.0f && z == 0.0f) return;
  Vector2f planar(x, y);
  planar.Rotate(r);
  x = planar.x;
  y = planar.y;
}

float Vector3f::PlanarAngle() const {
  const float length = Length();
  if (length == 0.0f) return 0.0f;
  return Vector2f::AngleOf(x / length, y / length);
}

}  // namespace qlx
