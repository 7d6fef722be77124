/*
 * Compares the clan screen's generated texts and award layouts with exact expected values. The
 * fixture builds clan 45 with two members, and tests add medals, stats or perks to it before
 * calling BuildClanInformation, which joins them into one marked-up string. The layout functions
 * take plain numbers instead and return centres, scroll ranges and clamped positions. Texts come
 * from a small token table that lives as long as the fixture, so the results do not depend on the
 * game's language files.
 */
#include "client/social/clan/ClanTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanData.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::clan_texts_test {
namespace {

constexpr int64_t kNow = 133'000'000'000'000'000;
// One day in ticks of 100 ns: 86,400 s times 10,000,000.
constexpr int64_t kDay = 864'000'000'000;

IntrusivePtr<PlayerTag> Member(const std::string& nick, int8_t role, uint8_t level) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = nick;
  tag->clanId = 45;
  tag->clanRole = role;
  tag->level = level;
  return tag;
}

class ClanTexts : public testing::Test {
 protected:
  // The template sets bars between its six arguments, so an expected string shows them one by one:
  // leader line, member count, a number that stays 10 here, medal count, mark for new awards and a
  // last number. Role 7 makes Alpha1 the leader.
  ClanTexts()
      : localizer({{u"clan.information", u"%s|%d|%d|%d|%s|%d"},
                   {u"clan.memberstats", u"STATS"},
                   {u"Stat.hp", u"Hp"},
                   {u"Stat.accuracy", u"Accuracy"}}) {
    clan = MakeIntrusive<ClanData>(45, 77, "Own");
    members = MakeIntrusive<PlayerTagSortedBlock>();
    members->SetSortMode(1);
    members->Update(Member("Bravo2", 0, 9));
    members->Update(Member("Alpha1", 7, 12));
  }

  // The age is in ticks and is taken back from kNow, so a larger one means an older award.
  void AddMedal(int32_t id, int64_t age, int16_t order) {
    clan->medals->medals.push_back(MakeIntrusive<ClanMedal>(id, 0, kNow - age, order));
  }

  ScopedTokenLocalizer localizer;
  IntrusivePtr<ClanData> clan;
  IntrusivePtr<PlayerTagSortedBlock> members;
};

// Of two medals, the one aged 2 days is new and the one aged 8 days is not, hence a count of 2
// with the mark (+1). Erasing the first leaves the old one: a count of 1 and an empty mark. A null
// member list counts as zero members and has no leader.
TEST_F(ClanTexts, TheInformationLineNamesTheLeaderAndMarksNewAwards) {
  AddMedal(1, 2 * kDay, 0);
  AddMedal(2, 8 * kDay, 1);
  EXPECT_EQ(BuildClanInformation(*clan, members.get(), true, kNow),
            u"#{r0}Alpha1 [12]|2|10|2|#{!0xFF00FF00}(+1)|0");
  // Only an old award: no mark; no leader in the list: an empty leader line.
  clan->medals->medals.erase(clan->medals->medals.begin());
  members->RemoveByNick("Alpha1");
  EXPECT_EQ(BuildClanInformation(*clan, members.get(), true, kNow), u"|1|10|1||0");
  EXPECT_EQ(BuildClanInformation(*clan, nullptr, true, kNow), u"|0|10|1||0");
}

TEST_F(ClanTexts, TheLeadersNickLosesItsMarkup) {
  // Markup inside a nick would be read as markup by the label that shows the line, so it is cut
  // out; the #{r0} in the result is put there by the function itself.
  auto leader = Member("#{:www|x}Boss", 7, 30);
  EXPECT_EQ(ClanLeaderLine(leader.get()), u"#{r0}Boss [30]");
  EXPECT_EQ(ClanLeaderLine(nullptr), u"");
}

TEST_F(ClanTexts, StatLinesFollowTheHeadingOnlyWhenAsked) {
  clan->perkStats.parameters[2] = 2.4f;
  clan->perkStats.parameters[8] = 0.25f;
  const std::u16string head = u"#{r0}Alpha1 [12]|2|10|0||0";
  EXPECT_EQ(BuildClanInformation(*clan, members.get(), true, kNow),
            head + u"\n\nSTATS\nHp#{^230}+2\nAccuracy#{^230}+25%");
  EXPECT_EQ(BuildClanInformation(*clan, members.get(), false, kNow), head + u"\n\nSTATS");
  // The heading depends on there being a stat other than zero, not on the flag: with the array
  // zeroed it goes too.
  clan->perkStats.parameters.fill(0.0f);
  EXPECT_EQ(BuildClanInformation(*clan, members.get(), false, kNow), head);
}

// Indices 8, 9, 12 and 17 are shown as percentages, 0, 2 and 7 as whole numbers. Rounding comes
// before the sign of a percentage is chosen: -0.004 is -0.4%, which rounds to zero and reads +0%,
// while 0.126 is 12.6% and reads +13%.
TEST_F(ClanTexts, StatValueTexts) {
  const struct {
    int32_t index;
    float value;
    std::u16string text;
  } cases[] = {
      {8, 0.25f, u"+25%"},   {8, -0.1f, u"-10%"},   {2, 2.4f, u"+2"},   {2, -1.4f, u"+-1"},
      {0, 0.5f, u"+1"},      {7, 3.0f, u"+3"},      {17, 0.0f, u"+0%"}, {9, 0.126f, u"+13%"},
      {12, -0.004f, u"+0%"}, {17, -1.0f, u"-100%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClanStatValueText(c.index, c.value), c.text) << c.index << " " << c.value;
}

TEST_F(ClanTexts, ClanPerksAddTheirSmallIconsAndUnknownOnesNone) {
  const std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  PrototypeRepository::Instance().SetBaseFolderForTest("tests/client/social/clan/fixtures/prototype");
  // 0 and the unknown 9 add no icon, and 9 leaves one log line. When no perk yields an icon, as
  // with {0, 9} below, the line break and its prefix are left out as well.
  clan->perks->perks = {0, 1, 9, 2};
  EXPECT_EQ(BuildClanInformation(*clan, members.get(), true, kNow),
            u"#{r0}Alpha1 [12]|2|10|0||0\n#[*0]#{cp_supply_s}#{cp_defense_s}");
  EXPECT_EQ(log->CountLines("Clan Perk not found: 9"), 1u);
  clan->perks->perks = {0, 9};
  EXPECT_EQ(BuildClanInformation(*clan, members.get(), true, kNow), u"#{r0}Alpha1 [12]|2|10|0||0");
}

// Slots are 32 apart and rows 50 apart, starting at y 28, and the last row is centred by what it
// holds. Slot 19 of 20 is the fourth in a row of four: 1.5 * 32 = 48, at y 28 + 50 = 78.
TEST_F(ClanTexts, BonusSlotsFormCentredRowsOfSixteen) {
  const struct {
    int32_t slot;
    int32_t filled;
    Vector3f at;
  } cases[] = {
      {0, 1, {0.0f, 28.0f, -1.0f}},     {0, 2, {-16.0f, 28.0f, -1.0f}},   {1, 2, {16.0f, 28.0f, -1.0f}},
      {0, 17, {-240.0f, 28.0f, -1.0f}}, {15, 17, {240.0f, 28.0f, -1.0f}}, {16, 17, {0.0f, 78.0f, -1.0f}},
      {19, 20, {48.0f, 78.0f, -1.0f}},
  };
  for (const auto& c : cases) {
    const Vector3f at = ClanBonusSlotPosition(c.slot, c.filled);
    EXPECT_FLOAT_EQ(at.x, c.at.x) << c.slot << " of " << c.filled;
    EXPECT_FLOAT_EQ(at.y, c.at.y) << c.slot << " of " << c.filled;
    EXPECT_FLOAT_EQ(at.z, c.at.z);
  }
  // With 3 as the first argument the other two form a fraction; with 19 the last one stands alone.
  EXPECT_EQ(ClanBonusCounterText(3, 1, 3), u"1/3");
  EXPECT_EQ(ClanBonusCounterText(19, 0, 2), u"2");
}

TEST_F(ClanTexts, TheRecentStripIsCentred) {
  // The widths add up to 120, so the strip starts at -60, and the centres are -60 + 20, -20 + 18
  // and 16 + 22.
  EXPECT_EQ(ClanAwardStripCentres({40.0f, 36.0f, 44.0f}), (std::vector<float>{-40.0f, -2.0f, 38.0f}));
  EXPECT_TRUE(ClanAwardStripCentres({}).empty());
  EXPECT_EQ(ClanIconNameOf(u"#{clanaward101}"), u"clanaward101");
  EXPECT_EQ(ClanIconNameOf(u"plain"), u"plain");
}

// Flattens places into id, x and y, so that one comparison checks both the order and the
// positions.
std::vector<std::vector<float>> Places(const std::vector<ClanAwardPlace>& places) {
  std::vector<std::vector<float>> out;
  for (const ClanAwardPlace& place : places) out.push_back({static_cast<float>(place.id), place.x, place.y});
  return out;
}

// A cell holds id, order, width and height. The first row is 40 + 60 + 40 = 140 wide and starts at
// -70, giving centres -50, 0 and 50 at half its height, 20. The next row begins at 40 and its icon
// is 50 high, so its centre is 65.
TEST_F(ClanTexts, ArrangedAwardsBreakAtGapsAndAtTheRowWidth) {
  // Orders 0, 1, 2 share a row; 5 starts one; the unplaced award is left out.
  EXPECT_EQ(Places(ArrangeClanAwards(
                {{10, 5, 40, 50}, {11, 0, 40, 40}, {12, 1, 60, 40}, {13, 2, 40, 40}, {14, -1, 40, 40}})),
            (std::vector<std::vector<float>>{{11, -50, 20}, {12, 0, 20}, {13, 50, 20}, {10, 0, 65}}));
  // Seventeen 40 px icons in a row of orders: 16 fit 640 px, the 17th breaks.
  std::vector<ClanAwardCell> wide;
  // The orders run on without a gap, so the row width alone can cause the break.
  for (int32_t i = 0; i < 17; ++i) wide.push_back({100 + i, i, 40, 40});
  const std::vector<ClanAwardPlace> rows = ArrangeClanAwards(wide);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_FLOAT_EQ(rows[0].x, -300.0f);
  EXPECT_FLOAT_EQ(rows[15].x, 300.0f);
  EXPECT_FLOAT_EQ(rows[16].x, 0.0f);
  EXPECT_FLOAT_EQ(rows[16].y, 60.0f);
  // Equal orders: the higher id first.
  EXPECT_EQ(Places(ArrangeClanAwards({{3, 0, 40, 40}, {9, 0, 40, 40}})),
            (std::vector<std::vector<float>>{{9, -20, 20}, {3, 20, 20}}));
  EXPECT_TRUE(ArrangeClanAwards({}).empty());
}

TEST_F(ClanTexts, TheListScrollsOnlyWhenTallerThanTheFrameAndTolerance) {
  // The frame is 360 high and 5 more are tolerated. Once past that, the range is measured from the
  // frame itself: 366 - 360 = 6.
  EXPECT_FALSE(ClanAwardListScrolls(365.0f));
  EXPECT_TRUE(ClanAwardListScrolls(366.0f));
  EXPECT_EQ(ClanAwardScrollRange(366.0f), 6);
  EXPECT_EQ(ClanAwardScrollRange(300.0f), 0);
  EXPECT_FLOAT_EQ(ClanAwardScrolledY(40, -20.0f), -200.0f);
}

// The frame reaches from -180 to 180. A list of 500 may move between -180 and 180 - 500 = -320, a
// list of 100 between -180 and 80. The bar value is -180 minus the position before clamping, so it
// can be negative or beyond the range: -400 gives 220 although the list stops at -320.
TEST_F(ClanTexts, ClampKeepsTheListAgainstTheFrame) {
  const struct {
    float y;
    float minY;
    float maxY;
    float height;
    float clamped;
    int32_t bar;
  } cases[] = {
      // A 500 px list (0..500): at the top its first row meets the frame's top.
      {-180.0f, 0.0f, 500.0f, 500.0f, -180.0f, 0},
      {-230.0f, 0.0f, 500.0f, 500.0f, -230.0f, 50},
      // Pulled below the top: back up; pushed past the bottom: back down.
      {-100.0f, 0.0f, 500.0f, 500.0f, -180.0f, -80},
      {-400.0f, 0.0f, 500.0f, 500.0f, -320.0f, 220},
      // A short list (0..100) stays inside the frame.
      {-250.0f, 0.0f, 100.0f, 100.0f, -180.0f, 70},
      {150.0f, 0.0f, 100.0f, 100.0f, 80.0f, -330},
      {0.0f, 0.0f, 100.0f, 100.0f, 0.0f, -180},
  };
  for (const auto& c : cases) {
    const ClanAwardClamp clamp = ClampClanAwardY(c.y, c.minY, c.maxY, c.height);
    EXPECT_FLOAT_EQ(clamp.y, c.clamped) << c.y << " " << c.height;
    EXPECT_EQ(clamp.barValue, c.bar) << c.y << " " << c.height;
  }
}

}  // namespace
}  // namespace qlx::test::clan_texts_test
