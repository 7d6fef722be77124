/*
 * Checks ClanRankLess with a table of row pairs, each with the column to sort by and the expected
 * answer. The pairs differ only in clan id and in the rank of column 3, so the result rests on
 * those two values.
 */
#include "client/net/ClanRankLess.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/model/ClanRankItem.h"

namespace qlx::test::clan_rank_less_test {
namespace {

// A row of clan `id` whose rank in column 3 is `rank`; every other column ranks 7.
ClanRankItem Row(uint16_t id, uint16_t rank) {
  ClanRankItem item;
  item.clanId = id;
  item.shortValues.fill(7);
  item.shortValues[3] = rank;
  return item;
}

TEST(ClanRankLess, OrdersByTheColumnsUnsignedRankThenByClanId) {
  struct Case {
    const char* what;
    ClanRankItem a;
    ClanRankItem b;
    int32_t column;
    bool less;
  };
  // Columns -1 and 11 have no rank to compare, so Row(9, 1) against Row(2, 2) comes down to 9 < 2,
  // which is false. In column 0 both ranks are 7, and the ids decide again.
  const Case cases[] = {
      {"lower rank first", Row(9, 1), Row(2, 2), 3, true},
      {"higher rank after", Row(2, 2), Row(9, 1), 3, false},
      {"ranks compared unsigned", Row(2, 0x8000), Row(9, 0x7FFF), 3, false},
      {"rank 0xFFFF last", Row(2, 0xFFFF), Row(9, 1), 3, false},
      {"equal ranks: smaller clan id", Row(2, 5), Row(9, 5), 3, true},
      {"equal ranks: larger clan id", Row(9, 5), Row(2, 5), 3, false},
      {"column -1: clan id only", Row(9, 1), Row(2, 2), -1, false},
      {"column -1: smaller id first", Row(2, 2), Row(9, 1), -1, true},
      {"another column with equal ranks", Row(9, 1), Row(2, 2), 0, false},
      {"the same row", Row(4, 4), Row(4, 4), 3, false},
      {"a column past the tables: clan id", Row(9, 1), Row(2, 2), 11, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ClanRankLess(c.a, c.b, c.column), c.less) << c.what;
}

}  // namespace
}  // namespace qlx::test::clan_rank_less_test
