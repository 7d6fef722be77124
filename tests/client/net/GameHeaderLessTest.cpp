/*
 * Checks the order in which game headers are sorted: each row compares two headers once and states
 * whether the first belongs before the second, by option bits 0 and 1 and then by id.
 */
#include "client/net/GameHeaderLess.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/model/GameParamsHeader.h"

namespace qlx::test::game_header_less_test {
namespace {

GameParamsHeader Header(int64_t id, uint16_t options) {
  GameParamsHeader header;
  header.id = id;
  header.options = options;
  return header;
}

TEST(GameHeaderLess, BitZeroLastThenBitOneFirstThenNewestFirst) {
  struct Case {
    const char* what;
    GameParamsHeader a;
    GameParamsHeader b;
    bool less;
  };
  // 0xFFFC sets all bits but 0 and 1, so that row falls through to the id, where 1 is older than
  // 9. A header compared with itself must give false, as a strict weak ordering requires.
  const Case cases[] = {
      {"without bit 0 before with it", Header(1, 0x0000), Header(9, 0x0001), true},
      {"with bit 0 after without it", Header(9, 0x0001), Header(1, 0x0000), false},
      {"bit 0 decides over bit 1", Header(1, 0x0001), Header(9, 0x0002), false},
      {"with bit 1 first", Header(1, 0x0002), Header(9, 0x0000), true},
      {"without bit 1 after", Header(9, 0x0000), Header(1, 0x0002), false},
      {"both bits set on both: the id", Header(9, 0x0003), Header(1, 0x0003), true},
      {"same flags: newer id first", Header(9, 0x0000), Header(1, 0x0000), true},
      {"same flags: older id after", Header(1, 0x0000), Header(9, 0x0000), false},
      {"other bits do not count", Header(1, 0xFFFC), Header(9, 0x0000), false},
      {"the same header", Header(5, 0x0002), Header(5, 0x0002), false},
  };
  for (const Case& c : cases) EXPECT_EQ(GameHeaderLess(c.a, c.b), c.less) << c.what;
}

}  // namespace
}  // namespace qlx::test::game_header_less_test
