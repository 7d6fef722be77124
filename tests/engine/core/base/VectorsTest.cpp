/*
 * Checks the two- and three-component vectors side by side, so that operations they share are held
 * to the same results. Short pairs must wrap at 16 bits, zero vectors must pass through
 * normalising, scaling and rotation unchanged, and flat vectors must give the same angle in both
 * types. The tests share no state beyond a constant for π.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"

namespace {

using qlx::CellPoint;
using qlx::Vector2f;
using qlx::Vector2i;
using qlx::Vector3f;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Vectors, CellPointArithmeticTruncatesToInt16) {
  CellPoint a(30000, -2);
  // 30000 + 10000 is 40000, which doesn't fit a short and wraps to 40000 - 65536 = -25536. The y
  // parts stay in range and add as usual.
  EXPECT_EQ(a + CellPoint(10000, 3), CellPoint(-25536, 1));
  EXPECT_EQ(a - CellPoint(-10000, 1), CellPoint(-25536, -3));
  EXPECT_EQ(CellPoint(3, -4) * 3, CellPoint(9, -12));
  EXPECT_EQ(CellPoint(20000, 1) * 2, CellPoint(-25536, 2));
  CellPoint b(1, 2);
  // Step by step: (1, 2) goes to (3, 5), then (2, 4), then (-4, -8).
  b += CellPoint(2, 3);
  b -= CellPoint(1, 1);
  b *= -2;
  EXPECT_EQ(b, CellPoint(-4, -8));
  EXPECT_FALSE(b == CellPoint(-4, 8));
  // The index operator returns a reference, so assigning through it changes the pair itself.
  b[0] = 7;
  b[1] = 9;
  EXPECT_EQ(b, CellPoint(7, 9));
  EXPECT_EQ(CellPoint(), CellPoint(0, 0));
  EXPECT_EQ(sizeof(CellPoint), 4u);
  EXPECT_EQ(sizeof(Vector2i), 8u);
  EXPECT_EQ(sizeof(Vector2f), 8u);
}

TEST(Vectors, LengthsTable) {
  EXPECT_EQ(CellPoint(3, 4).Length(), 5.0f);
  // The squares, 90000 and 160000, are beyond a short, so squaring must not be cut back to 16
  // bits.
  EXPECT_EQ(CellPoint(-300, 400).LengthSquared(), 250000.0f);
  EXPECT_EQ(CellPoint(0, 0).Length(), 0.0f);
  EXPECT_EQ(Vector2i(6, 8).Length(), 10.0f);
  EXPECT_EQ(Vector2f(0.0f, -2.0f).Length(), 2.0f);
  EXPECT_EQ(Vector2f(0.0f, 0.0f).Length(), 0.0f);
  EXPECT_EQ(Vector3f(2.0f, 3.0f, 6.0f).Length(), 7.0f);
  EXPECT_EQ(Vector3f().Length(), 0.0f);
  EXPECT_EQ(Vector2f(1.0f, 2.0f).Dot(Vector2f(3.0f, -4.0f)), -5.0f);
  EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f).Dot(Vector3f(4.0f, 5.0f, 6.0f)), 32.0f);
  // Just inside the tolerance of the zero test; the next line is just outside it.
  EXPECT_TRUE(Vector2f(0.0000005f, 0.0f).IsZero());
  EXPECT_FALSE(Vector2f(0.00001f, 0.0f).IsZero());
  EXPECT_TRUE(Vector3f(0.0f, 0.0f, 0.0000005f).IsZero());
  EXPECT_FALSE(Vector3f(0.0f, 0.0f, 0.01f).IsZero());
}

TEST(Vectors, Normalize) {
  Vector2f v(3.0f, -4.0f);
  // The return value is the old length; the vector itself is left with length 1.
  EXPECT_EQ(v.Normalize(), 5.0f);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, -0.8f);
  Vector2f zero;
  EXPECT_EQ(zero.Normalize(), 0.0f);
  EXPECT_EQ(zero, Vector2f());
  EXPECT_EQ(Vector2f(0.0f, 2.0f).Normalized(), Vector2f(0.0f, 1.0f));
  Vector3f w(0.0f, 3.0f, 4.0f);
  EXPECT_EQ(w.Normalize(), 5.0f);
  EXPECT_FLOAT_EQ(w.z, 0.8f);
  Vector3f zero3;
  EXPECT_EQ(zero3.Normalize(), 0.0f);
  // Scaling divides by the current length, so zero needs its own path: the vector stays zero and
  // no NaN appears.
  zero3.SetLength(3.0f);
  EXPECT_EQ(zero3, Vector3f());
  Vector3f s(0.0f, 0.0f, -2.0f);
  // Only the length changes; the direction along negative z is kept.
  s.SetLength(5.0f);
  EXPECT_EQ(s, Vector3f(0.0f, 0.0f, -5.0f));
}

TEST(Vectors, Vector3fArithmetic) {
  Vector3f a(1.0f, 2.0f, 3.0f);
  a += Vector3f(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(a, Vector3f(2.0f, 3.0f, 4.0f));
  // The operators return a new vector, so a is still (2, 3, 4) for the lines after this one.
  EXPECT_EQ(a + Vector3f(1.0f, 0.0f, -4.0f), Vector3f(3.0f, 3.0f, 0.0f));
  EXPECT_EQ(a - Vector3f(2.0f, 3.0f, 4.0f), Vector3f());
  EXPECT_EQ(a * 0.5f, Vector3f(1.0f, 1.5f, 2.0f));
  EXPECT_EQ(Vector2f(1.0f, 2.0f) - Vector2f(0.5f, 4.0f), Vector2f(0.5f, -2.0f));
}

TEST(Vectors, RotateTurnsCounterClockwiseInMath) {
  Vector2f v(1.0f, 0.0f);
  v.Rotate(kPi / 2.0f);
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);
  Vector3f w(0.0f, 2.0f, 7.0f);
  // Half a turn flips (0, 2) to (0, -2) and must leave z at exactly 7.
  w.RotateXY(kPi);
  EXPECT_NEAR(w.x, 0.0f, 1e-6f);
  EXPECT_NEAR(w.y, -2.0f, 1e-6f);
  EXPECT_EQ(w.z, 7.0f);
  Vector2f zero;
  zero.Rotate(1.0f);
  EXPECT_EQ(zero, Vector2f());
}

TEST(Vectors, AngleAgainstTheNegativeXAxisTable) {
  // For (0, 1) acos(0) is π/2, and y not below 0 gives 2π - π/2 = 1.5π. For (-2, -2) acos(0.707)
  // is π/4, kept because y is below 0. The zero vector is defined to give 0.
  const struct {
    Vector2f v;
    float angle;
  } cases[] = {
      {{-1.0f, 0.0f}, 0.0f},                                     // 2π folds to 0
      {{0.0f, -1.0f}, kPi / 2.0f},                               // y below 0: a
      {{1.0f, 0.0f}, kPi},          {{0.0f, 1.0f}, 1.5f * kPi},  // else 2π − a
      {{-1.0f, 1.0f}, 1.75f * kPi}, {{-2.0f, -2.0f}, 0.25f * kPi}, {{0.0f, 0.0f}, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.v.Angle(), c.angle, 1e-5f) << c.v.x << "," << c.v.y;
    // With z at 0 the three-component length equals the flat one, so both angles must agree.
    EXPECT_NEAR(Vector3f(c.v.x, c.v.y, 0.0f).PlanarAngle(), c.angle, 1e-5f) << c.v.x << "," << c.v.y;
    EXPECT_LT(c.v.Angle(), 2.0f * kPi);
  }
  // The planar angle normalises over all three components.
  EXPECT_NEAR(Vector3f(0.0f, -1.0f, 1.0f).PlanarAngle(), kPi / 2.0f, 1e-5f);
  // z = 1 stretches the length to sqrt(2), so the angle is 7π/4 where the flat vector would give
  // 0.
  EXPECT_NEAR(Vector3f(-1.0f, 0.0f, 1.0f).PlanarAngle(), kPi / 4.0f * 7.0f, 1e-5f);
}

}  // namespace
