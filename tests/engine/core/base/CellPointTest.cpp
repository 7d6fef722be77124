/*
 * Checks the arithmetic, lengths and stream format of the short pair, with a few float pairs
 * beside it. The operators run from a table of named lambdas, so a failing row reports its name.
 * Sums, differences and products are expected to wrap at 16 bits rather than saturate. The stream
 * test writes a pair to a memory file, compares the raw bytes, then rewinds and reads it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/Vector2.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx {
namespace {

// The cell type is the one short pair.
static_assert(std::is_same_v<CellPoint, Vector2<short>>);

TEST(CellPoint, OperatorTable) {
  struct Case {
    std::string name;
    // A callable rather than a value, so that rows for the assigning operators can build a local,
    // change it and return it.
    std::function<CellPoint()> result;
    CellPoint expected;
  };
  // The wrapping rows step just over an edge: 16384 * 2 is 32768, one more than a short holds, and
  // comes out as -32768.
  const std::vector<Case> cases = {
      {"a + b", [] { return CellPoint(3, -4) + CellPoint(2, 6); }, CellPoint(5, 2)},
      {"wraps", [] { return CellPoint(32767, 0) + CellPoint(1, 0); }, CellPoint(-32768, 0)},
      {"wraps down", [] { return CellPoint(0, -32768) - CellPoint(0, 1); }, CellPoint(0, 32767)},
      {"a - b", [] { return CellPoint(3, -4) - CellPoint(5, -5); }, CellPoint(-2, 1)},
      {"a * k", [] { return CellPoint(3, -4) * -3; }, CellPoint(-9, 12)},
      {"a * k wraps", [] { return CellPoint(16384, 1) * 2; }, CellPoint(-32768, 2)},
      {"+=",
       [] {
         CellPoint c(1, 1);
         c += CellPoint(-1, 4);
         return c;
       },
       CellPoint(0, 5)},
      {"-=",
       [] {
         CellPoint c(1, 1);
         c -= CellPoint(-1, 4);
         return c;
       },
       CellPoint(2, -3)},
      {"*=",
       [] {
         CellPoint c(-2, 7);
         c *= 4;
         return c;
       },
       CellPoint(-8, 28)},
      {"index",
       [] {
         CellPoint c(0, 0);
         c[0] = 11;
         c[1] = -12;
         return c;
       },
       CellPoint(11, -12)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.result()) << c.name;
  EXPECT_TRUE(CellPoint(-1, -1) == CellPoint(-1, -1));
  EXPECT_FALSE(CellPoint(-1, -1) == CellPoint(-1, 1));
  // Const, so these reads go through the index operator that const objects can use.
  const CellPoint fixed(4, 9);
  EXPECT_EQ(4, fixed[0]);
  EXPECT_EQ(9, fixed[1]);
}

TEST(CellPoint, LengthTable) {
  EXPECT_EQ(5.0f, CellPoint(3, 4).Length());
  EXPECT_EQ(0.0f, CellPoint(0, 0).Length());
  // EXPECT_EQ takes -0.0f and 0.0f as equal, so the sign of the zero needs a check of its own.
  EXPECT_FALSE(std::signbit(CellPoint(0, 0).Length()));
  EXPECT_EQ(sqrtf(2.0f), CellPoint(1, 1).Length());
  EXPECT_EQ(25.0f, CellPoint(-3, 4).LengthSquared());
  EXPECT_EQ(5.0f, Vector2f(-3.0f, 4.0f).Length());
  EXPECT_EQ(0.0f, Vector2f(0.0f, -0.0f).Length());
  EXPECT_EQ(Vector2f(-1.0f, 2.5f), Vector2f(1.0f, 3.0f) - Vector2f(2.0f, 0.5f));
  Vector2f v(1.0f, 1.0f);
  v -= Vector2f(0.5f, 2.0f);
  EXPECT_EQ(Vector2f(0.5f, -1.0f), v);
}

TEST(CellPoint, StreamsAsTwoLittleEndianShorts) {
  MemoryFile file;
  file << CellPoint(3, -1);
  ASSERT_EQ(4, file.GetSize());
  const std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
  // Low byte first: 3 is 03 00, and -1 in two's complement is FF FF.
  EXPECT_EQ((std::vector<uint8_t>{0x03, 0x00, 0xFF, 0xFF}), bytes);
  // The read has to start at the first byte written, so the position goes back to the beginning.
  file.Seek(0, BaseFile::kSeekBegin);
  CellPoint back(0, 0);
  file >> back;
  EXPECT_EQ(CellPoint(3, -1), back);
}

}  // namespace
}  // namespace qlx
