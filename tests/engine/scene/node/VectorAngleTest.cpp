/*
 * Checks the angle, rotation and length functions of the vector types. Angles start at the
 * negative x axis, pass through negative y first and stay below a full turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(VectorAngleTest, AgainstTheNegativeXAxisInAllQuadrants) {
  struct Case {
    float x, y, expected;
  };
  // For (-3, -4) the length is 5, so the cosine against the negative x axis is 3 / 5 = 0.6. The
  // axis itself gives 0, not 2π, and so does the zero vector.
  const Case cases[] = {
      {-1, 0, 0.0f},       {1, 0, kPi},
      {0, -1, kPi / 2},    {0, 1, 3 * kPi / 2},
      {-1, -1, kPi / 4},   {1, -1, 3 * kPi / 4},
      {1, 1, 5 * kPi / 4}, {-1, 1, 7 * kPi / 4},
      {0, 0, 0.0f},        {-3, -4, std::acos(0.6f)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector2f(c.x, c.y).Angle(), c.expected, 1e-5f) << c.x << "," << c.y;
    EXPECT_NEAR(Vector3f(c.x, c.y, 0).PlanarAngle(), c.expected, 1e-5f) << c.x << "," << c.y;
  }
}

TEST(VectorAngleTest, PlanarAngleNormalisesOverAllThreeComponents) {
  // (3, 0, 4) normalises to x = 0.6: acos(−0.6) measured the long way round since y is not below 0.
  EXPECT_NEAR(Vector3f(3, 0, 4).PlanarAngle(), 2 * kPi - std::acos(-0.6f), 1e-5f);
}

TEST(VectorAngleTest, RotateXYAndLength) {
  Vector3f v(10, 0, 5);
  v.RotateXY(kPi / 2);
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 10.0f, 1e-5f);
  EXPECT_EQ(v.z, 5.0f);
  Vector3f zero;
  zero.RotateXY(1.0f);
  // A zero vector has no direction to stretch, so it must stay zero and not become NaN.
  zero.SetLength(3.0f);
  EXPECT_EQ(zero, Vector3f());
  Vector3f w(3, 4, 0);
  w.SetLength(10);
  EXPECT_NEAR(w.x, 6.0f, 1e-5f);
}

}  // namespace
}  // namespace qlx
