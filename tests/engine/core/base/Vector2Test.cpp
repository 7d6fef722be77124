/*
 * Covers the two-component vectors: 16-bit wrapping for the short pair, and lengths, normalising,
 * scaling, rotation and angles for the float one. Most groups compare plain results, while the
 * operator and angle tests walk tables and name the failing row. Exact comparison is used where
 * the numbers come out exact, and a tolerance where sines, cosines or square roots round. The
 * angle table is also run against the flat three-component vector, so the two can't drift apart.
 */
#include "engine/core/base/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/core/base/Vector3f.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The cell type is the one short pair.
static_assert(std::is_same_v<CellPoint, Vector2<short>>);

// These take the left side by value and return it after the assigning operator, which lets such
// operators stand as plain expressions in the table.
CellPoint AfterPlusAssign(CellPoint c, CellPoint d) { return c += d; }
CellPoint AfterMinusAssign(CellPoint c, CellPoint d) { return c -= d; }
CellPoint AfterTimesAssign(CellPoint c, short k) { return c *= k; }

TEST(Vector2, CellPointOperatorsWrapAtInt16) {
  struct Case {
    const char* name;
    CellPoint result;
    CellPoint expected;
  };
  // A wrapped result is off by 65536: 30000 + 10000 is 40000, and 40000 - 65536 gives -25536. In
  // the chained row (1, 2) becomes (3, 5), then (2, 4), then (-4, -8).
  const Case cases[] = {
      {"a + b", CellPoint(3, -4) + CellPoint(2, 6), CellPoint(5, 2)},
      {"a + b wraps", CellPoint(32767, 0) + CellPoint(1, 0), CellPoint(-32768, 0)},
      {"a + b wraps both", CellPoint(30000, -2) + CellPoint(10000, 3), CellPoint(-25536, 1)},
      {"a - b", CellPoint(3, -4) - CellPoint(5, -5), CellPoint(-2, 1)},
      {"a - b wraps down", CellPoint(0, -32768) - CellPoint(0, 1), CellPoint(0, 32767)},
      {"a - b wraps up", CellPoint(30000, -2) - CellPoint(-10000, 1), CellPoint(-25536, -3)},
      {"a * k", CellPoint(3, -4) * 3, CellPoint(9, -12)},
      {"a * -k", CellPoint(3, -4) * -3, CellPoint(-9, 12)},
      {"a * k wraps", CellPoint(16384, 1) * 2, CellPoint(-32768, 2)},
      {"a * k wraps past", CellPoint(20000, 1) * 2, CellPoint(-25536, 2)},
      {"+=", AfterPlusAssign(CellPoint(1, 1), CellPoint(-1, 4)), CellPoint(0, 5)},
      {"-=", AfterMinusAssign(CellPoint(1, 1), CellPoint(-1, 4)), CellPoint(2, -3)},
      {"*=", AfterTimesAssign(CellPoint(-2, 7), 4), CellPoint(-8, 28)},
      {"+= -= *= in a row",
       AfterTimesAssign(AfterMinusAssign(AfterPlusAssign(CellPoint(1, 2), CellPoint(2, 3)), CellPoint(1, 1)),
                        -2),
       CellPoint(-4, -8)},
      {"default", CellPoint(), CellPoint(0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.result) << c.name;
  EXPECT_TRUE(CellPoint(-1, -1) == CellPoint(-1, -1));
  EXPECT_FALSE(CellPoint(-1, -1) == CellPoint(-1, 1));
  // The pairs differ in y alone, so a comparison that looked only at x would fail here.
  EXPECT_FALSE(CellPoint(-4, -8) == CellPoint(-4, 8));
}

TEST(Vector2, IndexReadsAndWritesTheComponents) {
  CellPoint c(0, 0);
  c[0] = 11;
  c[1] = -12;
  EXPECT_EQ(CellPoint(11, -12), c);
  const CellPoint fixed(4, 9);
  EXPECT_EQ(4, fixed[0]);
  EXPECT_EQ(9, fixed[1]);
}

// Two components and nothing else: two shorts make 4 bytes, two ints or floats 8.
TEST(Vector2, SizesHaveNoPadding) {
  EXPECT_EQ(sizeof(CellPoint), 4u);
  EXPECT_EQ(sizeof(Vector2i), 8u);
  EXPECT_EQ(sizeof(Vector2f), 8u);
}

TEST(Vector2, LengthsAndDot) {
  EXPECT_EQ(CellPoint(3, 4).Length(), 5.0f);
  EXPECT_EQ(CellPoint(0, 0).Length(), 0.0f);
  // Equality can't tell -0.0f from 0.0f, hence the separate look at the sign bit.
  EXPECT_FALSE(std::signbit(CellPoint(0, 0).Length()));
  EXPECT_EQ(CellPoint(1, 1).Length(), sqrtf(2.0f));
  EXPECT_EQ(CellPoint(-3, 4).LengthSquared(), 25.0f);
  // 90000 + 160000 is 250000. Both squares are past the range of a short, so the sum must be
  // worked out in a wider type.
  EXPECT_EQ(CellPoint(-300, 400).LengthSquared(), 250000.0f);
  EXPECT_EQ(Vector2i(6, 8).Length(), 10.0f);
  EXPECT_EQ(Vector2f(-3.0f, 4.0f).Length(), 5.0f);
  EXPECT_EQ(Vector2f(0.0f, -2.0f).Length(), 2.0f);
  EXPECT_EQ(Vector2f(0.0f, 0.0f).Length(), 0.0f);
  EXPECT_EQ(Vector2f(0.0f, -0.0f).Length(), 0.0f);
  // 1 * 3 + 2 * -4 is -5.
  EXPECT_EQ(Vector2f(1.0f, 2.0f).Dot(Vector2f(3.0f, -4.0f)), -5.0f);
  // The zero test has a tolerance: 0.0000005 still counts as zero, while 0.00001 doesn't.
  EXPECT_TRUE(Vector2f(0.0000005f, 0.0f).IsZero());
  EXPECT_FALSE(Vector2f(0.00001f, 0.0f).IsZero());
}

TEST(Vector2, FloatArithmetic) {
  EXPECT_EQ(Vector2f(1.0f, 3.0f) - Vector2f(2.0f, 0.5f), Vector2f(-1.0f, 2.5f));
  EXPECT_EQ(Vector2f(1.0f, 2.0f) - Vector2f(0.5f, 4.0f), Vector2f(0.5f, -2.0f));
  Vector2f v(1.0f, 1.0f);
  v -= Vector2f(0.5f, 2.0f);
  EXPECT_EQ(v, Vector2f(0.5f, -1.0f));
}

TEST(Vector2, Normalize) {
  Vector2f v(3.0f, -4.0f);
  // Normalize returns the length from before the scaling, here 5, and leaves (3 / 5, -4 / 5) in
  // the vector.
  EXPECT_EQ(v.Normalize(), 5.0f);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, -0.8f);
  Vector2f zero;
  // A zero vector has no direction: the call returns 0 and leaves it as it was, with no division
  // that would give NaN.
  EXPECT_EQ(zero.Normalize(), 0.0f);
  EXPECT_EQ(zero, Vector2f());
  EXPECT_EQ(Vector2f(0.0f, 2.0f).Normalized(), Vector2f(0.0f, 1.0f));
}

TEST(Vector2, SetLengthScalesAndLeavesZeroUnchanged) {
  Vector2f diagonal(-30.0f, -30.0f);
  diagonal.SetLength(20.0f);
  // The old length is 30 * sqrt(2), about 42.43, so each component becomes -30 * 20 / 42.43, about
  // -14.14, and keeps its sign.
  EXPECT_FLOAT_EQ(diagonal.x, -14.142136f);
  EXPECT_FLOAT_EQ(diagonal.y, -14.142136f);
  Vector2f shorter(3.0f, 4.0f);
  shorter.SetLength(10.0f);
  EXPECT_EQ(shorter, Vector2f(6.0f, 8.0f));
  Vector2f zero;
  // With no direction to stretch, a zero vector stays zero whatever length is asked for.
  zero.SetLength(20.0f);
  EXPECT_EQ(zero, Vector2f());
}

TEST(Vector2, RotateTurnsCounterClockwiseInMath) {
  Vector2f v(1.0f, 0.0f);
  v.Rotate(kPi / 2.0f);
  // The cosine of a rounded π/2 isn't exactly 0, so this needs a tolerance.
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);
  Vector2f zero;
  zero.Rotate(1.0f);
  EXPECT_EQ(zero, Vector2f());
}

// The flat Vector3f answers the same angle as the Vector2f.
TEST(Vector2, AngleAgainstTheNegativeXAxisInAllQuadrants) {
  struct Case {
    float x, y, expected;
  };
  // With a = acos(-x / length), the angle is a when y is below 0 and 2π - a otherwise. For (-3,
  // -4) the length is 5, so a = acos(0.6), taken as it is; for (-1, 1) a is π/4, which gives 7π/4.
  const Case cases[] = {
      {-1, 0, 0.0f},              // 2π folds to 0
      {0, -1, kPi / 2},           // y below 0: a
      {1, 0, kPi},                //
      {0, 1, 3 * kPi / 2},        // else 2π − a
      {-1, -1, kPi / 4},          //
      {-2, -2, kPi / 4},          //
      {1, -1, 3 * kPi / 4},       //
      {1, 1, 5 * kPi / 4},        //
      {-1, 1, 7 * kPi / 4},       //
      {0, 0, 0.0f},               //
      {-3, -4, std::acos(0.6f)},  //
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector2f(c.x, c.y).Angle(), c.expected, 1e-5f) << c.x << "," << c.y;
    // The range is half open: a full turn has to come back as 0, not as 2π.
    EXPECT_LT(Vector2f(c.x, c.y).Angle(), 2.0f * kPi) << c.x << "," << c.y;
    EXPECT_NEAR(Vector3f(c.x, c.y, 0).PlanarAngle(), c.expected, 1e-5f) << c.x << "," << c.y;
  }
}

TEST(Vector2, CellPointStreamsAsTwoLittleEndianShorts) {
  MemoryFile file;
  file << CellPoint(3, -1);
  ASSERT_EQ(4, file.GetSize());
  const std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
  EXPECT_EQ((std::vector<uint8_t>{0x03, 0x00, 0xFF, 0xFF}), bytes);
  // Without going back to the start, the read wouldn't begin at the bytes just written.
  file.Seek(0, BaseFile::kSeekBegin);
  CellPoint back(0, 0);
  file >> back;
  EXPECT_EQ(CellPoint(3, -1), back);
}

}  // namespace
}  // namespace qlx
