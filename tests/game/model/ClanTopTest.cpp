/*
 * Checks how ClanTop reads a clan ranking: a 16-bit item count, 70-byte items keyed by clan id,
 * then ten rows for each of the kinds 0, 2, 4, 6, 8 and 10. RankItemBytes and RowBytes build the
 * pieces, and TopBytes joins them in that order. A successful read replaces the items and the
 * carried rows but leaves the rows of odd kinds alone. A failed read must keep the earlier
 * content.
 */
#include "game/model/ClanTop.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A 70-byte rank item: the clan id, table t's short value t + 1 and value 0x100 * (t + 1) + base, extra.
Bytes RankItemBytes(uint8_t clanId, uint8_t base, uint8_t extra) {
  Bytes bytes = {clanId, 0x00};
  for (uint8_t t = 0; t < 11; ++t) {
    // Each table takes six bytes, a 16-bit value and a 32-bit one, low byte first. With base 0x01,
    // table 10 gives 11 and 0x0B01. The whole item is 2 + 11 * 6 + 2 = 70 bytes.
    const uint8_t values[] = {static_cast<uint8_t>(t + 1), 0x00, base,
                              static_cast<uint8_t>(t + 1), 0x00, 0x00};
    bytes.insert(bytes.end(), std::begin(values), std::end(values));
  }
  bytes.push_back(extra);
  bytes.push_back(0x00);
  return bytes;
}

// Rows for the six carried kinds: row r of kind k has value 10k + r; row 0 of kind 0 names awards 101 and
// 121, every other row none.
Bytes RowBytes(uint8_t shift) {
  Bytes bytes;
  for (uint8_t kind : {0, 2, 4, 6, 8, 10}) {
    for (uint8_t row = 0; row < 10; ++row) {
      bytes.push_back(static_cast<uint8_t>(10 * kind + row + shift));
      bytes.push_back(0x00);
      if (kind == 0 && row == 0) {
        // The awards are a one-byte count followed by 16-bit ids, 0x65 = 101 and 0x79 = 121.
        const uint8_t awards[] = {0x02, 0x65, 0x00, 0x79, 0x00};
        bytes.insert(bytes.end(), std::begin(awards), std::end(awards));
      } else {
        bytes.push_back(0x00);
      }
    }
  }
  return bytes;
}

Bytes TopBytes(std::initializer_list<Bytes> items, uint8_t shift) {
  Bytes bytes = {static_cast<uint8_t>(items.size()), 0x00};
  for (const Bytes& item : items) bytes.insert(bytes.end(), item.begin(), item.end());
  const Bytes rows = RowBytes(shift);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

TEST(ClanTop, ReadsItemsAndTheSixCarriedKinds) {
  ASSERT_EQ(RankItemBytes(5, 0, 0).size(), 70u);
  Bytes bytes = TopBytes({RankItemBytes(5, 0x01, 0x09), RankItemBytes(7, 0x02, 0x00)}, 0);
  bytes.push_back(0xEE);
  auto file = StreamOf(bytes);
  ClanTop top;
  ASSERT_TRUE(top.Read(file));
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(bytes.size() - 1));
  ASSERT_EQ(top.items.size(), 2u);
  const ClanRankItem& five = *top.items.at(5);
  EXPECT_EQ(five.clanId, 5);
  EXPECT_EQ(five.shortValues[0], 1);
  EXPECT_EQ(five.shortValues[10], 11);
  EXPECT_EQ(five.values[0], 0x101);
  EXPECT_EQ(five.values[10], 0xB01);
  EXPECT_EQ(five.extra, 9);
  EXPECT_EQ(top.rows[0][0], (ClanTop::Row{0, {101, 121}}));
  EXPECT_EQ(top.rows[2][3], (ClanTop::Row{23, {}}));
  EXPECT_EQ(top.rows[10][9], (ClanTop::Row{109, {}}));
  EXPECT_EQ(top.rows[1][0], (ClanTop::Row{0, {}}));
}

TEST(ClanTop, SecondReadKeepsTheRowsOfUncarriedTables) {
  ClanTop top;
  // Kinds 1 and 9 are not in the stream, so these hand-set values must outlive both reads, while
  // row 2 of kind 4 takes the second read's 40 + 2 + 1 = 43.
  top.rows[1][0] = {77, {5}};
  top.rows[9][9] = {66, {}};
  ASSERT_TRUE(top.Read(StreamOf(TopBytes({RankItemBytes(5, 1, 0)}, 0))));
  ASSERT_TRUE(top.Read(StreamOf(TopBytes({RankItemBytes(7, 1, 0)}, 1))));
  EXPECT_EQ(top.rows[1][0], (ClanTop::Row{77, {5}}));
  EXPECT_EQ(top.rows[9][9], (ClanTop::Row{66, {}}));
  EXPECT_EQ(top.rows[4][2], (ClanTop::Row{43, {}}));
  ASSERT_EQ(top.items.size(), 1u);
  EXPECT_TRUE(top.items.count(7));
}

TEST(ClanTop, ARepeatedClanKeepsTheLaterItem) {
  ClanTop top;
  ASSERT_TRUE(top.Read(StreamOf(TopBytes({RankItemBytes(5, 1, 1), RankItemBytes(5, 2, 2)}, 0))));
  ASSERT_EQ(top.items.size(), 1u);
  EXPECT_EQ(top.items.at(5)->extra, 2);
}

TEST(ClanTop, BadInputFailsAndKeepsTheTop) {
  const Bytes good = TopBytes({RankItemBytes(5, 1, 0)}, 0);
  for (size_t length = 0; length < good.size(); ++length) {
    ClanTop top;
    ASSERT_TRUE(top.Read(StreamOf(TopBytes({RankItemBytes(9, 1, 0)}, 3))));
    auto file = StreamOf(Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(length)));
    ASSERT_FALSE(top.Read(file)) << length;
    ASSERT_TRUE(top.items.count(9)) << length;
    // The first read, with shift 3, gave this row 0 + 1 + 3 = 4. The truncated data would give it
    // 1, so 4 shows that a partly read row was not stored.
    ASSERT_EQ(top.rows[0][1].rowValue, 4) << length;
    ASSERT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
  ClanTop top;
  Bytes announced = {0x00, 0x00, 0x00, 0x00, 0xFF};  // no items, row 0 announces 255 ids
  EXPECT_FALSE(top.Read(StreamOf(announced)));
  // Whether 0xFFFF counts as -1 or as 65535, the three bytes left are too few for an item or for
  // the sixty rows.
  EXPECT_FALSE(top.Read(StreamOf({0xFF, 0xFF, 0x05, 0x00, 0x01})));
  EXPECT_TRUE(IsClanTopPrimaryKind(8));
  // Kind 10 is carried in the stream yet is not primary, so the two sets of kinds must not be
  // treated as one.
  EXPECT_FALSE(IsClanTopPrimaryKind(10));
  EXPECT_FALSE(IsClanTopPrimaryKind(1));
  EXPECT_FALSE(IsClanTopPrimaryKind(-2));
}

}  // namespace
}  // namespace qlx::test
