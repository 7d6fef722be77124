/*
 * Checks the colour lookup by team index: 0 to 13 each give a fixed 32-bit value, and an index
 * outside that range gives no value.
 */
#include "game/battle/TeamColors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace qlx::test {
namespace {

TEST(TeamColors, EveryIndexAndOutsideTheTable) {
  struct Case {
    int32_t index;
    std::optional<uint32_t> color;
  };
  // 14 is the first index past the table; 127 and -128 are the ends of the signed 8-bit range.
  const Case cases[] = {
      {0, 0xFF00FF00u},    {1, 0xFF2C95FEu},   {2, 0xFFFFCC00u},     {3, 0xFFFE7474u},  {4, 0xFF66FFFFu},
      {5, 0xFFCCCCCCu},    {6, 0xFFFF66FFu},   {7, 0xFFB4B401u},     {8, 0xFF0CFEB5u},  {9, 0xFF9933FFu},
      {10, 0xFFFF0099u},   {11, 0xFF709A96u},  {12, 0xFF2525FEu},    {13, 0xFFE3FF1Eu}, {14, std::nullopt},
      {127, std::nullopt}, {-1, std::nullopt}, {-128, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TeamColors::Find(c.index), c.color) << c.index;
}

}  // namespace
}  // namespace qlx::test
