/*
 * Tests reading a finished game's result: a 39-byte summary, a 16-bit row count, and then one row
 * per player made of a brief tag and three 16-bit values. A single row is read first, then the
 * whole body through ReadGameResult. The last two tests show that short data fails, and that cut
 * bodies leave the caller's summary and rows unchanged.
 */
#include "game/model/GameResultItem.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/model/PlayerTag.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

// Summary with 2 units killed and outcome 2, then two rows: the minimal brief tag (8 bytes) with 10, 20
// and 30, and "dusk" (12 bytes) with 40, 50 and 60.
std::vector<uint8_t> GameResultBody() {
  // Offset 0 is the low byte of units killed, and offset 16 is the outcome, after two 2-byte and
  // three 4-byte fields. The whole body has 39 + 2 + 8 + 6 + 12 + 6 = 73 bytes.
  std::vector<uint8_t> summary(39, 0x00);
  summary[0] = 0x02;
  summary[16] = 0x02;
  return Joined({summary,
                 {0x02, 0x00},
                 kMinimalBriefTag,
                 {0x0A, 0x00, 0x14, 0x00, 0x1E, 0x00},
                 kDuskBrief,
                 {0x28, 0x00, 0x32, 0x00, 0x3C, 0x00}});
}

TEST(GameResultItem, ReadsTheBriefTagAndThreeValues) {
  auto file = StreamOf(WithSentinel(Joined({kDuskBrief, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80}})));
  GameResultItem row;
  ASSERT_TRUE(row.Read(file));
  // The tag takes 12 bytes and the three values 6. The bytes FF FF must give 65535 and 00 80 must
  // give 0x8000, so neither value may turn negative.
  EXPECT_EQ(file->GetPosition(), 18);
  ASSERT_TRUE(row.tag);
  EXPECT_EQ(row.tag->nick, "dusk");
  EXPECT_EQ(row.tag->level, 12);
  EXPECT_EQ(row.score, 1);
  EXPECT_EQ(row.rawExperience, 65535);
  EXPECT_EQ(row.value3, 0x8000);
}

TEST(GameResultItem, TheGameResultBodyIsReadToItsEnd) {
  const std::vector<uint8_t> body = GameResultBody();
  ASSERT_EQ(body.size(), 73u);
  auto file = StreamOf(WithSentinel(body));
  GameResultSummary summary;
  std::vector<IntrusivePtr<GameResultItem>> rows;
  ASSERT_TRUE(ReadGameResult(file, summary, rows));
  EXPECT_EQ(file->GetPosition(), 73);
  EXPECT_EQ(summary.unitsKilled, 2);
  EXPECT_EQ(summary.outcome, 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->tag->nick, "");
  EXPECT_EQ(rows[0]->score, 10);
  EXPECT_EQ(rows[0]->rawExperience, 20);
  EXPECT_EQ(rows[0]->value3, 30);
  EXPECT_EQ(rows[1]->tag->nick, "dusk");
  EXPECT_EQ(rows[1]->score, 40);
  EXPECT_EQ(rows[1]->rawExperience, 50);
  EXPECT_EQ(rows[1]->value3, 60);
}

// From length 39 on the summary is complete and only rows are missing, but the old money value and
// the one old row must still survive.
TEST(GameResultItem, ShorterPrefixesOfTheBodyFailAndKeepTheResult) {
  const std::vector<uint8_t> body = GameResultBody();
  for (size_t length = 0; length < body.size(); ++length) {
    GameResultSummary summary;
    summary.money = 9;
    std::vector<IntrusivePtr<GameResultItem>> rows = {MakeIntrusive<GameResultItem>()};
    auto file = StreamOf(PrefixOf(body, length));
    EXPECT_FALSE(ReadGameResult(file, summary, rows)) << length;
    EXPECT_EQ(summary.money, 9) << length;
    EXPECT_EQ(rows.size(), 1u) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

// The count claims 65535 rows while only three bytes follow, too few for even one row. Reading
// must fail and add no rows.
TEST(GameResultItem, AHugeCountWithFewBytesFails) {
  std::vector<uint8_t> body(39, 0x00);
  body.insert(body.end(), {0xFF, 0xFF, 0x00, 0x00, 0x00});
  GameResultSummary summary;
  std::vector<IntrusivePtr<GameResultItem>> rows;
  EXPECT_FALSE(ReadGameResult(StreamOf(body), summary, rows));
  EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace qlx::test
