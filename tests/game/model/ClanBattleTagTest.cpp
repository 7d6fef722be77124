/*
 * Checks clan battle records: reading them from bytes, telling penalties from battles, building
 * their hint texts and summing them in a block. Read fills a tag with date, area, opponent,
 * modifiers, score and two sides of players, and BuildHint turns these into one of three localized
 * texts. For that it also needs the clan list and server clock offset from the model hooks and the
 * area from LocationManager, which the fixture installs before each test. The block tests do
 * without the fixture, since they only read, search and add up.
 */
#include "game/model/ClanBattleTag.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "game/model/ClanBattleTagBlock.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// Server date 14/12/2026 01:00:00, area 5, against clan 40, modifiers 0x2D, score 120; side 1 "dusk"
// (brief), side 2 empty (39 bytes).
std::vector<uint8_t> BattleTagBytes() {
  // The fields before the sides take 8 + 7 = 15 bytes, with the score at bytes 13 and 14. Each
  // side then starts with a brief byte and a 16-bit tag count.
  return Joined({{0x00, 0xA8, 0x9C, 0x71, 0x66, 0x8B, 0xDD, 0x01},  // date
                 {0x05, 0x00, 0x28, 0x00, 0x2D, 0x78, 0x00},        // area, opponent, modifiers, score
                 {0x01, 0x01, 0x00},                                // side 1: brief, one tag
                 kDuskBrief,
                 {0x01, 0x00, 0x00}});  // side 2: brief, none
}

// A penalty of −30 in area 2 on 14/12/2026 14:45:00 (server) with nobody (21 bytes).
const std::vector<uint8_t> kPenaltyBytes = {0x00, 0x3E, 0xE9, 0xB1, 0xD9, 0x8B, 0xDD, 0x01, 0x02, 0x00, 0x00,
                                            0x00, 0x00, 0xE2, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Clan 40 "Wolves"; the server clock one hour ahead of the local one.
class FameHooks : public NullModelHooks {
 public:
  FameHooks() {
    clans = MakeIntrusive<ClanTagBlock>();
    auto wolves = MakeIntrusive<ClanTag>();
    wolves->id = 40;
    wolves->name = "Wolves";
    clans->Add(wolves);
  }
  // The offset is in 100 ns units: 3600 s * 10 000 000 = 36000000000.
  int64_t ServerTimeOffset() override { return 36000000000; }
  IntrusivePtr<ClanTagBlock> ClanTags() override { return clans; }
  IntrusivePtr<ClanTagBlock> clans;
};

// Makes a player whose nick, level and rank stage show up in a hint row: the level in brackets
// after the nick and the stage in the r token, as in "#{r0}" for stage 0.
IntrusivePtr<PlayerTag> FameTag(const std::string& nick, uint8_t level, int8_t stage) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = nick;
  tag->level = level;
  tag->rankStage = stage;
  tag->flags = 0x8000;
  return tag;
}

class ClanBattleTagTest : public testing::Test {
 protected:
  void SetUp() override {
    ModelHooksRegistry::Set(std::make_shared<FameHooks>());
    LocationManager::ResetForTest("data/preset/locations.xml");
  }

  // The short texts with bars make the kind of hint and the order of its arguments visible: P for
  // a penalty, C for the points line and R for a battle result. Only area 5 has a name here.
  ScopedTokenLocalizer texts{{
      {u"Screen.Map.area5", u"Outpost Five"},
      {u"fame.scoremod1", u"|m1"},
      {u"fame.scoremod3", u"|m3"},
      {u"fame.scoremod4", u"|m4"},
      {u"fame.scoremod5", u"|m5"},
      {u"fame.penalty", u"P|%s|%d|%s"},
      {u"fame.points", u"C|%s|%d|%s"},
      {u"fame.battleresult", u"R|%d|%s|%s|%s|%s"},
  }};
};

constexpr char16_t kDuskMarkup[] = u"#{~-1}#{r-normal}#{<-18}#{r2}#{~}dusk [12]";

// The order matters because the modifiers take one byte and the score two. Taking the score first
// would read 2D 78 as 30765 instead of 120.
TEST_F(ClanBattleTagTest, ReadsModifiersBeforeTheScore) {
  std::vector<uint8_t> bytes = BattleTagBytes();
  ASSERT_EQ(bytes.size(), 33u);
  // One byte beyond the record shows that Read stops at 33 and does not run to the end of the
  // data.
  bytes.push_back(0xEE);
  auto file = StreamOf(bytes);
  ClanBattleTag tag;
  ASSERT_TRUE(tag.Read(file));
  EXPECT_EQ(file->GetPosition(), 33);
  EXPECT_EQ(tag.date, 134416836000000000);
  EXPECT_EQ(tag.areaId, 5);
  EXPECT_EQ(tag.opponentClanId, 40);
  EXPECT_EQ(tag.modifiers, 0x2D);
  EXPECT_EQ(tag.score, 120);
  ASSERT_EQ(tag.sides[0]->tags.Size(), 1u);
  EXPECT_EQ(tag.sides[0]->tags.At(0)->nick, "dusk");
  EXPECT_TRUE(tag.sides[1]->tags.Empty());
  EXPECT_FALSE(tag.IsPenalty());
  // One hour earlier on the local clock.
  EXPECT_EQ(tag.GetLocalTime(), 134416800000000000);
}

TEST_F(ClanBattleTagTest, ANewRecordAndItsLocalTime) {
  ClanBattleTag tag;
  EXPECT_EQ(tag.areaId, 2);
  EXPECT_EQ(tag.date, 0);
  ASSERT_TRUE(tag.sides[0] && tag.sides[1]);
  EXPECT_NE(tag.sides[0], tag.sides[1]);
  // An unset date stays 0 and is not moved back by the server offset. The smallest step beyond one
  // hour then gives exactly 1.
  EXPECT_EQ(tag.GetLocalTime(), 0);
  tag.date = 36000000001;
  EXPECT_EQ(tag.GetLocalTime(), 1);
}

TEST_F(ClanBattleTagTest, Penalties) {
  // A penalty needs both no opponent and a score of 0 or less; a positive score or any opponent
  // makes it an ordinary record.
  const struct {
    int16_t opponent;
    int16_t score;
    bool penalty;
  } cases[] = {{0, 0, true}, {0, -5, true}, {0, 1, false}, {7, 0, false}, {7, -5, false}};
  for (const auto& c : cases) {
    ClanBattleTag tag;
    tag.opponentClanId = c.opponent;
    tag.score = c.score;
    EXPECT_EQ(tag.IsPenalty(), c.penalty) << c.opponent << " " << c.score;
  }
}

TEST_F(ClanBattleTagTest, HintOfTheFixture) {
  ClanBattleTag tag;
  ASSERT_TRUE(tag.Read(StreamOf(BattleTagBytes())));
  // The modifiers 0x2D have bits 0, 2, 3 and 5 set, which give m1, m3, m4 and m5. The date is
  // shown without a time because 01:00 on the server is midnight on the local clock.
  EXPECT_EQ(WideToUtf8(tag.BuildHint(false)),
            WideToUtf8(u"R|120||m1|m3|m4|m5|14/12/2026|Outpost Five|\n#[!0x33008800]" +
                       std::u16string(kDuskMarkup)));
  EXPECT_EQ(WideToUtf8(tag.BuildHint(true)), "C|14/12/2026|120|#{clan40} Wolves");
  // Clan 41 is not in the hook's clan list, so the clan part of the points line stays empty.
  tag.opponentClanId = 41;
  EXPECT_EQ(WideToUtf8(tag.BuildHint(true)), "C|14/12/2026|120|");
}

TEST_F(ClanBattleTagTest, GoldenHints) {
  // Each battle row starts with this line break and color mark. A side 2 player follows after
  // "#{!}#{^150}", which is written even when side 1 has nobody in that row.
  const std::u16string row = u"\n#[!0x33008800]";
  const std::u16string dusk = kDuskMarkup;
  const std::u16string ann = u"#{~-1}#{r0}#{~}ann [3]";
  // The penalty case shows several rules at once: only the first side 1 player appears, without
  // the row mark, and the modifiers, the area name and side 2 are left out.
  const struct {
    const char* what;
    int16_t areaId;
    int16_t opponent;
    int16_t score;
    uint8_t modifiers;
    std::vector<IntrusivePtr<PlayerTag>> side1;
    std::vector<IntrusivePtr<PlayerTag>> side2;
    std::u16string hint;
  } cases[] = {
      {"a penalty keeps its first row only",
       5,
       0,
       -30,
       0x01,
       {FameTag("dusk", 12, 2), FameTag("ann", 3, 0)},
       {FameTag("ann", 3, 0)},
       u"P|14/12/2026|-30|" + dusk},
      {"a penalty without players", 5, 0, 0, 0, {}, {}, u"P|14/12/2026|0|"},
      {"bits 1 and 4 add nothing", 5, 40, 10, 0x12, {}, {}, u"R|10||14/12/2026|Outpost Five|"},
      {"any of bits 5 to 7 adds one line", 5, 40, 10, 0xE0, {}, {}, u"R|10||m5|14/12/2026|Outpost Five|"},
      {"both sides",
       5,
       40,
       10,
       0x08,
       {FameTag("dusk", 12, 2)},
       {FameTag("ann", 3, 0)},
       u"R|10||m4|14/12/2026|Outpost Five|" + row + dusk + u"#{!}#{^150}" + ann},
      {"only a side-2 player",
       5,
       40,
       10,
       0,
       {},
       {FameTag("ann", 3, 0)},
       u"R|10||14/12/2026|Outpost Five|" + row + u"#{!}#{^150}" + ann},
      {"an unknown area", 77, 40, 10, 0, {}, {}, u"R|10||14/12/2026|???|"},
  };
  for (const auto& c : cases) {
    ClanBattleTag tag;
    tag.date = 134416836000000000;
    tag.areaId = c.areaId;
    tag.opponentClanId = c.opponent;
    tag.score = c.score;
    tag.modifiers = c.modifiers;
    tag.sides[0]->tags.items = c.side1;
    tag.sides[1]->tags.items = c.side2;
    EXPECT_EQ(WideToUtf8(tag.BuildHint(false)), WideToUtf8(c.hint)) << c.what;
  }
}

TEST_F(ClanBattleTagTest, SixRowsAreShownAsFive) {
  ClanBattleTag tag;
  // One hour earlier on the local clock this is 13:45:00, and a time other than midnight is added
  // to the date.
  tag.date = 134417331000000000;
  tag.areaId = 77;
  tag.opponentClanId = 40;
  tag.score = 3;
  for (const char* nick : {"a", "b", "c", "d", "e", "f"})
    tag.sides[0]->tags.items.push_back(FameTag(nick, 1, 0));
  // The rows stop after the fifth, so player "f" is missing from the expected text although the
  // tag holds six.
  const std::u16string row = u"\n#[!0x33008800]#{~-1}#{r0}#{~}";
  EXPECT_EQ(WideToUtf8(tag.BuildHint(false)),
            WideToUtf8(u"R|3||14/12/2026 13:45:00|???|" + row + u"a [1]" + row + u"b [1]" + row + u"c [1]" +
                       row + u"d [1]" + row + u"e [1]"));
}

TEST_F(ClanBattleTagTest, ShorterPrefixesFailAndKeepTheRecord) {
  const std::vector<uint8_t> bytes = BattleTagBytes();
  for (size_t length = 0; length < bytes.size(); ++length) {
    ClanBattleTag tag;
    tag.score = 9;
    // The player put in by hand must outlive the failed read, which shows that the sides are not
    // emptied or filled before the record is complete.
    tag.sides[0]->tags.items.push_back(FameTag("kept", 1, 0));
    auto file = StreamOf(PrefixOf(bytes, length));
    EXPECT_FALSE(tag.Read(file)) << length;
    EXPECT_EQ(tag.score, 9) << length;
    EXPECT_EQ(tag.areaId, 2) << length;
    ASSERT_EQ(tag.sides[0]->tags.Size(), 1u) << length;
    EXPECT_EQ(tag.sides[0]->tags.At(0)->nick, "kept") << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

// Three records: the fixture (against 40, 120), a penalty of −30, and a battle against 40 again (score 7).
std::vector<uint8_t> BattleBlockBytes() {
  std::vector<uint8_t> again = BattleTagBytes();
  // Index 13 is the low byte of the score, after 8 bytes of date, 2 of area, 2 of opponent and 1
  // of modifiers. The high byte is already 0.
  again[13] = 0x07;  // score 7
  return Joined({{0x03, 0x00}, BattleTagBytes(), kPenaltyBytes, again});
}

TEST(ClanBattleTagBlock, ReadsFindsAndSums) {
  const std::vector<uint8_t> bytes = BattleBlockBytes();
  auto file = StreamOf(WithSentinel(bytes));
  ClanBattleTagBlock block;
  ASSERT_TRUE(block.Read(file));
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(bytes.size()));
  ASSERT_EQ(block.tags.size(), 3u);
  EXPECT_TRUE(block.tags[1]->IsPenalty());
  EXPECT_EQ(block.tags[1]->score, -30);
  EXPECT_EQ(block.tags[1]->areaId, 2);
  // Two records are against clan 40, and the first one in the list is returned. Searching for 0
  // finds the penalty, as its opponent id is 0.
  EXPECT_EQ(block.FindByClan(40), block.tags[0]);
  EXPECT_EQ(block.FindByClan(0), block.tags[1]);
  EXPECT_FALSE(block.FindByClan(41));
  // The sum covers battles and penalties alike: 120 − 30 + 7 = 97. The penalty sum takes only the
  // −30.
  EXPECT_EQ(block.SumScores(), 97);
  EXPECT_EQ(block.SumPenaltyScores(), -30);
  EXPECT_EQ(ClanBattleTagBlock().SumScores(), 0);
}

TEST(ClanBattleTagBlock, ShorterPrefixesAndHugeCountsFailAndKeepTheBlock) {
  const std::vector<uint8_t> bytes = BattleBlockBytes();
  std::vector<std::vector<uint8_t>> inputs;
  // Many of these cuts fall after one or two complete records. Those must not reach the block
  // either, so it keeps just the tag put in below.
  for (size_t length = 0; length < bytes.size(); ++length) inputs.push_back(PrefixOf(bytes, length));
  // Claims 65535 records with three bytes left, so Read has to fail instead of relying on the
  // count.
  inputs.push_back({0xFF, 0xFF, 0x01, 0x02, 0x03});
  for (const auto& input : inputs) {
    ClanBattleTagBlock block;
    block.tags.push_back(MakeIntrusive<ClanBattleTag>());
    auto file = StreamOf(input);
    EXPECT_FALSE(block.Read(file)) << input.size();
    EXPECT_EQ(block.tags.size(), 1u) << input.size();
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(input.size()));
  }
}

}  // namespace
}  // namespace qlx::test
