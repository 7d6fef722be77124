/*
 * Covers the three-component float vector: arithmetic, lengths, scaling, and the two operations
 * that treat it as a point on the plane. Rotation turns x and y and leaves z alone, whereas the
 * planar angle does feel z, because the length it divides by includes it.
 */
#include "engine/core/base/Vector3f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qlx {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Vector3f, Arithmetic) {
  Vector3f a(1.0f, 2.0f, 3.0f);
  a += Vector3f(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(a, Vector3f(2.0f, 3.0f, 4.0f));
  EXPECT_EQ(a + Vector3f(1.0f, 0.0f, -4.0f), Vector3f(3.0f, 3.0f, 0.0f));
  EXPECT_EQ(a - Vector3f(2.0f, 3.0f, 4.0f), Vector3f());
  EXPECT_EQ(a * 0.5f, Vector3f(1.0f, 1.5f, 2.0f));
}

TEST(Vector3f, LengthsAndDot) {
  // 4 + 9 + 36 is 49, so the length is exactly 7.
  EXPECT_EQ(Vector3f(2.0f, 3.0f, 6.0f).Length(), 7.0f);
  EXPECT_EQ(Vector3f().Length(), 0.0f);
  EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f).Dot(Vector3f(4.0f, 5.0f, 6.0f)), 32.0f);
  EXPECT_TRUE(Vector3f(0.0f, 0.0f, 0.0000005f).IsZero());
  EXPECT_FALSE(Vector3f(0.0f, 0.0f, 0.01f).IsZero());
}

TEST(Vector3f, NormalizeAndSetLength) {
  Vector3f w(0.0f, 3.0f, 4.0f);
  EXPECT_EQ(w.Normalize(), 5.0f);
  EXPECT_FLOAT_EQ(w.z, 0.8f);
  Vector3f zero;
  EXPECT_EQ(zero.Normalize(), 0.0f);
  // Neither call may change a zero vector, so it is still zero after both.
  zero.SetLength(3.0f);
  EXPECT_EQ(zero, Vector3f());
  Vector3f s(0.0f, 0.0f, -2.0f);
  s.SetLength(5.0f);
  EXPECT_EQ(s, Vector3f(0.0f, 0.0f, -5.0f));
  Vector3f t(3, 4, 0);
  t.SetLength(10);
  EXPECT_NEAR(t.x, 6.0f, 1e-5f);
}

TEST(Vector3f, RotateXYKeepsZ) {
  Vector3f w(0.0f, 2.0f, 7.0f);
  w.RotateXY(kPi);
  // Half a turn takes (0, 2) to (0, -2), with a small rounding error in x.
  EXPECT_NEAR(w.x, 0.0f, 1e-6f);
  EXPECT_NEAR(w.y, -2.0f, 1e-6f);
  EXPECT_EQ(w.z, 7.0f);
  Vector3f v(10, 0, 5);
  v.RotateXY(kPi / 2);
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 10.0f, 1e-5f);
  EXPECT_EQ(v.z, 5.0f);
  Vector3f zero;
  zero.RotateXY(1.0f);
  zero.SetLength(3.0f);
  EXPECT_EQ(zero, Vector3f());
}

// The flat cases are in the Vector2 angle table.
TEST(Vector3f, PlanarAngleNormalisesOverAllThreeComponents) {
  // x is 0, so z changes nothing: acos(0) is π/2, and y below 0 keeps it.
  EXPECT_NEAR(Vector3f(0.0f, -1.0f, 1.0f).PlanarAngle(), kPi / 2.0f, 1e-5f);
  // Here z matters. The flat (-1, 0) has angle 0, but with z = 1 x normalises to -0.707, a is π/4,
  // and y not below 0 turns that into 7π/4.
  EXPECT_NEAR(Vector3f(-1.0f, 0.0f, 1.0f).PlanarAngle(), kPi / 4.0f * 7.0f, 1e-5f);
  // (3, 0, 4) normalises to x = 0.6: acos(−0.6) measured the long way round since y is not below 0.
  EXPECT_NEAR(Vector3f(3, 0, 4).PlanarAngle(), 2 * kPi - std::acos(-0.6f), 1e-5f);
}

}  // namespace
}  // namespace qlx
