/*
 * Tests reading the fixed 39-byte summary of a finished game. One fixture gives the fields
 * distinctive values, so that a wrong width, byte order or sign shows up, and the same bytes are
 * then cut at each shorter length to prove that a failed Read changes nothing.
 */
#include "game/model/GameResultSummary.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

// Numbers are stored low byte first: 02 01 is 0x0102, or 258. The byte 0xFE appears twice on
// purpose of sign, as 254 in the unsigned outcome and as −2 in a signed reserved field. The last
// four bytes form 0x3FC00000, which is 1.5 as a 32-bit float.
const std::vector<uint8_t> kResultSummaryBytes = {
    0x02, 0x01,                                      // units killed 258
    0xFD, 0xFF,                                      // units lost −3
    0x04, 0x03, 0x02, 0x01,                          // damage taken
    0xE8, 0x03, 0x00, 0x00,                          // damage given 1000
    0xFF, 0xFF, 0xFF, 0xFF,                          // reserved −1
    0xFE,                                            // outcome 254
    0x80,                                            // reserved 128
    0x40, 0xE2, 0x01, 0x00,                          // experience 123456
    0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // elapsed
    0xFE,                                            // reserved −2
    0x88, 0xF3,                                      // modifiers 0xF388
    0x9C, 0xFF,                                      // money −100
    0x00, 0x00, 0xC0, 0x3F,                          // reserved 1.5
};

TEST(GameResultSummary, ReadsTheThirteenFields) {
  std::vector<uint8_t> bytes = kResultSummaryBytes;
  bytes.push_back(0xEE);
  auto file = StreamOf(bytes);
  GameResultSummary summary;
  ASSERT_TRUE(summary.Read(file));
  EXPECT_EQ(file->GetPosition(), 39);
  EXPECT_EQ(summary.unitsKilled, 258);
  EXPECT_EQ(summary.unitsLost, -3);
  EXPECT_EQ(summary.damageTaken, 0x01020304);
  EXPECT_EQ(summary.damageGiven, 1000);
  EXPECT_EQ(summary.reserved1, -1);
  EXPECT_EQ(summary.outcome, 254);
  EXPECT_EQ(summary.reserved2, 128);
  EXPECT_EQ(summary.experience, 123456);
  EXPECT_EQ(summary.elapsed, 0x0000000100000002);
  EXPECT_EQ(summary.reserved3, -2);
  EXPECT_EQ(summary.expModifiers, 0xF388);
  EXPECT_EQ(summary.money, -100);
  EXPECT_FLOAT_EQ(summary.reserved4, 1.5f);
}

// Units killed is complete from length 2 and experience from length 22, so storing fields directly
// while reading would overwrite the 6 and the 5 in the longer prefixes.
TEST(GameResultSummary, ShorterPrefixesFailAndKeepTheSummary) {
  for (size_t length = 0; length < kResultSummaryBytes.size(); ++length) {
    auto file = StreamOf(std::vector<uint8_t>(kResultSummaryBytes.begin(),
                                              kResultSummaryBytes.begin() + static_cast<ptrdiff_t>(length)));
    GameResultSummary summary;
    summary.experience = 5;
    summary.unitsKilled = 6;
    EXPECT_FALSE(summary.Read(file)) << length;
    EXPECT_EQ(summary.experience, 5) << length;
    EXPECT_EQ(summary.unitsKilled, 6) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

}  // namespace
}  // namespace qlx::test
