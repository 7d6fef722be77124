/*
 * Checks the functions that turn ranked players and clans into RankTableRow records, without a
 * screen. The fixture's helpers make lists with predictable names, ids and values;
 * BuildPlayerTopRows and BuildClanTopRows produce the text, hint, height, separator flag, tag and
 * search name from them, and FindRankRow searches the result. Clan tables come in three layouts
 * here: the fame table 0, the two-week tables with a header before each week, and the tournament
 * table 10. Streak records decide how many leading places become tall two-line top rows.
 */
#include "client/lobby/LobbyRankTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/lobby/ClanFameRowText.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/PlayerRank.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagList.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

using Records = std::array<std::pair<int8_t, int8_t>, 10>;

// The viewer is "Alpha1" of clan 45 without special flags; tests change viewer_ when they need
// more. The localiser replaces the real texts with short tokens, so a hint of "R4" reads directly
// as a streak of 4.
class LobbyRankTables : public ::testing::Test {
 protected:
  LobbyRankTables()
      : texts_({{u"Screen.Main.inrow", u"R%d"},
                {u"Screen.Main.rank_prevweek", u"PREV"},
                {u"Screen.Main.rank_thisweek", u"THIS"}}) {
    viewer_.nick = "Alpha1";
    viewer_.clanId = 45;
    // The viewer keeps a pointer to the set, which is a member of the same fixture and so lives as
    // long as viewer_ does.
    viewer_.enemies = &enemies_;
  }

  static IntrusivePtr<PlayerTag> Player(const std::string& nick, int16_t clan = 0, int32_t value = 0) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = nick;
    tag->clanId = clan;
    tag->level = 7;
    // Ranking 1 holds value + 1, so a test can tell which column a table read: 77 shows as 78 in
    // table 1.
    tag->rankingValues = {value, value + 1, 0, 0, 0};
    return tag;
  }

  // Players "p0".."p<count-1>" with no clan, values 1000 - n.
  static PlayerTagList Players(int32_t count) {
    PlayerTagList list;
    for (int32_t n = 0; n < count; ++n) list.items.push_back(Player("p" + std::to_string(n), 0, 1000 - n));
    return list;
  }

  // Builds the icon with the production helper, so the expected row texts don't depend on the form
  // of the rank icon.
  static std::u16string Icon(const PlayerTag& tag) {
    std::u16string out;
    RankIconMarkup(out, tag.rankStage, tag.flags);
    return out;
  }

  // Skips the four characters of " #{!" and returns the ten of the colour, such as 0xFFFFFF22. The
  // text must therefore begin with a space, as player rows do; for clan rows the caller has to add
  // one.
  static std::u16string Colour(const std::u16string& text) { return text.substr(4, 10); }

  // Clans 100, 101, ... in ranking k with falling values.
  static IntrusivePtr<ClanTagBlock> Clans(int32_t k, int32_t count, uint16_t firstId = 100) {
    auto block = MakeIntrusive<ClanTagBlock>();
    for (int32_t n = 0; n < count; ++n) {
      auto clan = MakeIntrusive<ClanTag>();
      clan->id = static_cast<uint16_t>(firstId + n);
      clan->name = "c" + std::to_string(n);
      // Only ranking k gets values, 500 for the first clan and one less for each next; the other
      // rankings keep their defaults.
      clan->topValues[static_cast<size_t>(k)] = 500 - n;
      block->tags.push_back(clan);
    }
    return block;
  }

  // A clan top whose table k has streak records for the first `records` places.
  static IntrusivePtr<ClanTop> Top(int32_t k, int32_t records, const ClanTagBlock* ranking = nullptr) {
    auto top = MakeIntrusive<ClanTop>();
    // A rowValue of 1 is the smallest that makes a place a top row. It stands for a streak of 0,
    // since the shown streak is rowValue - 1.
    for (int32_t p = 0; p < records; ++p)
      top->rows[static_cast<size_t>(k)][static_cast<size_t>(p)].rowValue = 1;
    // With a ranking given, each clan also gets a rank item stored under its id. The ids must be
    // final before this call, or the item would be filed under the old one.
    if (ranking != nullptr) {
      for (const IntrusivePtr<ClanTag>& clan : ranking->tags) {
        auto item = MakeIntrusive<ClanRankItem>();
        item->clanId = clan->id;
        item->values = clan->topValues;
        top->items[clan->id] = item;
      }
    }
    return top;
  }

  static std::vector<size_t> Separators(const std::vector<RankTableRow>& rows) {
    std::vector<size_t> out;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].separator) out.push_back(i);
    }
    return out;
  }

  ScopedTokenLocalizer texts_;
  // Holds the own clan 45 besides the enemy 50, which lets a test see that the own clan never gets
  // the enemy mark.
  std::set<int16_t> enemies_{50, 45};
  RankViewer viewer_;
  Records records_{};
};

TEST_F(LobbyRankTables, PlayerColoursFollowPlaceOwnNickAndClan) {
  PlayerTagList list = Players(12);
  list.items[1] = Player("Alpha1", 45);
  list.items[4] = Player("mate", 45);
  list.items[5] = Player("foe", 50);
  const std::vector<RankTableRow> rows = BuildPlayerTopRows(0, list, 0, records_, viewer_);
  ASSERT_EQ(rows.size(), 12u);
  // The own nick wins over the place colour (index 1), and the first three places win over the
  // plain white of the top ten. A clan mate has its own colour at index 4, an enemy clan changes
  // no colour, and from index 10 on the rows are grey.
  const struct {
    size_t n;
    std::u16string colour;
  } cases[] = {{0, u"0xFFFFFF22"}, {1, u"0xFFFFFF00"},  {2, u"0xFFFFFF22"},
               {3, u"0xFFFFFFFF"}, {4, u"0xFF33DDDD"},  {5, u"0xFFFFFFFF"},
               {9, u"0xFFFFFFFF"}, {10, u"0xFF9393AA"}, {11, u"0xFF9393AA"}};
  for (const auto& c : cases) EXPECT_EQ(Colour(rows[c.n].text), c.colour) << c.n;
  // The enemy mark only for an enemy clan other than the own.
  EXPECT_NE(rows[5].text.find(u"#{<-18}#{r-enemy}#{clan50}foe"), std::u16string::npos);
  EXPECT_EQ(rows[4].text.find(u"r-enemy"), std::u16string::npos);
  // A player row's tag is its index in the list.
  EXPECT_EQ(rows[1].tag, 1);
  EXPECT_EQ(rows[11].tag, 11);
}

TEST_F(LobbyRankTables, PlayerTopRowsCarryStreakAndAward) {
  const PlayerTagList list = Players(12);
  // A record is (streak, award). A streak of 4 draws 4 - 1 = 3 icons while the hint names the full
  // 4, and award 2 becomes the icon award172, that is 170 + 2.
  records_[0] = {4, 2};
  records_[1] = {1, 0};
  records_[2] = {-5, 1};
  const std::vector<RankTableRow> rows = BuildPlayerTopRows(0, list, 0, records_, viewer_);
  ASSERT_EQ(rows.size(), 12u);
  const std::u16string icon = Icon(*list.items[0]);
  // A top row has two lines: place, level and value on the first, then the streak icons, rank
  // icon, nick and award on the second. The colour is set again after the icons.
  EXPECT_EQ(rows[0].text,
            u" #{!0xFFFFFF22}#{^5}1#{^^0.10}#{^^0.36}7#{^^0.49}1000\n#[^]#[@1]#{^26}#{!0xFFFFFF22}"
            u"#{ap}#{ap}#{ap}#{!0xFFFFFF22}#{^^0.10}" +
                icon + u"p0#{^^0.40}#{award172}");
  EXPECT_EQ(rows[0].height, 28);
  EXPECT_EQ(rows[0].hint, u"R4");
  // Streak 1 gives no icons and no hint; award 0 no icon.
  EXPECT_EQ(rows[1].hint, u"");
  EXPECT_NE(rows[1].text.find(u"#{^26}#{!0xFFFFFF22}#{!0xFFFFFF22}"), std::u16string::npos);
  EXPECT_EQ(rows[1].text.find(u"award17"), std::u16string::npos);
  // A negative streak counts as none, but the award of the same record is still shown.
  EXPECT_NE(rows[2].text.find(u"#{award171}"), std::u16string::npos);
  EXPECT_EQ(rows[2].hint, u"");
  // From the eleventh on: ordinary rows of 17 px, one separator before them.
  EXPECT_EQ(rows[10].text, u" #{!0xFF9393AA}#{^5}11#{^^0.10}" + icon + u"p10#{^^0.36}7#{^^0.49}990");
  EXPECT_EQ(rows[10].height, 17);
  EXPECT_EQ(Separators(rows), std::vector<size_t>{10});
}

TEST_F(LobbyRankTables, PlayerTablesWithoutTopRowsOrSeparator) {
  // All rows top rows: no separator.
  EXPECT_TRUE(Separators(BuildPlayerTopRows(0, Players(10), 0, records_, viewer_)).empty());
  // Top 1: no top rows; the 101st entry shows the own place, a gap shows dots.
  PlayerTagList list = Players(101);
  // Keeps a gap just before the own entry, so that both special rows stand next to each other at
  // the end of the list.
  list.items[99] = nullptr;
  list.items[100] = Player("Alpha1", 45, 77);
  // The own place is passed counted from zero: 340 appears as 341 in the 101st row, instead of the
  // 101 its index would give.
  const std::vector<RankTableRow> rows = BuildPlayerTopRows(1, list, 340, records_, viewer_);
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_TRUE(Separators(rows).empty());
  EXPECT_EQ(rows[0].height, 17);
  EXPECT_EQ(rows[0].text.find(u'\n'), std::u16string::npos);
  EXPECT_EQ(rows[99].text, u"    ...");
  // An empty search name keeps the dots from being found by a search.
  EXPECT_TRUE(rows[99].searchName.empty());
  EXPECT_NE(rows[100].text.find(u"#{^5}341#{"), std::u16string::npos);
  EXPECT_NE(rows[100].text.find(u"#{^^0.49}78"), std::u16string::npos);
  EXPECT_EQ(Colour(rows[100].text), u"0xFFFFFF00");
}

TEST_F(LobbyRankTables, PlayerTopsTwoToFourShowTheRankStage) {
  PlayerTagList list = Players(1);
  list.items[0]->rankStage = 3;
  for (int32_t top = 2; top <= 4; ++top) {
    std::u16string stage;
    RankStageText(stage, 3, list.items[0]->flags);
    const std::vector<RankTableRow> rows = BuildPlayerTopRows(top, list, 0, records_, viewer_);
    ASSERT_EQ(rows.size(), 1u);
    // In these tables the last column holds the rank stage where tables 0 and 1 have a number, so
    // the row must end with it.
    EXPECT_TRUE(rows[0].text.ends_with(u"#{^^0.49}" + stage)) << top;
  }
}

TEST_F(LobbyRankTables, MarkupInNicksStaysLiteral) {
  PlayerTagList list;
  // The nick carries the very code that draws a streak icon. Table 1 has no streak icons of its
  // own, so any found in the row would come from the nick.
  list.items.push_back(Player("#{ap}#[@1]x"));
  const std::vector<RankTableRow> rows = BuildPlayerTopRows(1, list, 0, records_, viewer_);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text.find(u"#{ap}"), std::u16string::npos);
  EXPECT_EQ(rows[0].text.find(u"#[@1]"), std::u16string::npos);
}

TEST_F(LobbyRankTables, FameTableRowsComeFromTheFameRow) {
  const IntrusivePtr<ClanTagBlock> clans = Clans(0, 17);
  // Set before Top is called, so that the rank item is stored under 45.
  clans->tags[1]->id = 45;
  const IntrusivePtr<ClanTop> top = Top(0, 10, clans.get());
  // rowValue 3 gives a streak of 2, hence two icons in the expected markup and "R2" at the end of
  // the hint. The zero among the awards is skipped.
  top->rows[0][0].rowValue = 3;
  top->rows[0][0].awards = {621, 0, 622};
  const std::vector<RankTableRow> rows = BuildClanTopRows(0, clans.get(), nullptr, top.get(), viewer_, {});
  ASSERT_EQ(rows.size(), 17u);

  // Fills by hand the RankRow that the builder should assemble for the first place and formats it
  // with the same ClanFameRowText. This checks what is handed over; the markup itself is tested
  // with the row texts.
  RankRow fame;
  fame.item = top->items.at(100);
  fame.place = 0;
  fame.topRow = true;
  fame.streakMarkup = u"#{ap}#{ap}";
  fame.colour = u"0xFFFFFF22";
  fame.displayName = clans->tags[0]->GetDisplayName();
  fame.awardIcons = u"#{clanaward621s}#{clanaward622s}";
  int32_t height = 0;
  std::u16string text;
  std::u16string hint;
  ClanFameRowText(fame, height, text, hint, 45, nullptr);
  EXPECT_EQ(rows[0].text, text);
  EXPECT_EQ(rows[0].height, height);
  EXPECT_EQ(rows[0].hint, hint + u"\nR2");
  EXPECT_EQ(rows[0].tag, 100);
  // The own clan in place 2 is yellow.
  EXPECT_NE(rows[1].text.find(u"0xFFFFFF00"), std::u16string::npos);
  // The own clan's yellow replaces the colour of the first three places.
  EXPECT_EQ(rows[1].text.find(u"0xFFFFFF22}#{^5}"), std::u16string::npos);
  // The fame table separates groups of five, with no regard to where its ten top rows end.
  EXPECT_EQ(Separators(rows), (std::vector<size_t>{5, 10, 15}));
}

TEST_F(LobbyRankTables, TwoWeekTableStopsTopRowsAtAMissingStreak) {
  const IntrusivePtr<ClanTagBlock> prev = Clans(2, 5);
  // The two weeks are neighbouring rankings: table 2 reads the previous week from ranking 2 and
  // this week from ranking 3. Ids from 200 keep the two lists apart.
  const IntrusivePtr<ClanTagBlock> now = Clans(3, 5, 200);
  const IntrusivePtr<ClanTop> top = Top(2, 2);
  top->rows[2][1].rowValue = 2;
  top->rows[2][3].rowValue = 4;  // after the break: ignored
  const std::vector<RankTableRow> rows = BuildClanTopRows(2, prev.get(), now.get(), top.get(), viewer_, {});
  // Two headers and five clans for each week. The first header shifts the rows by one, so place p
  // of the previous week is at index p.
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0].text, u"PREV");
  EXPECT_EQ(rows[0].height, 20);
  EXPECT_FALSE(rows[0].enabled);
  EXPECT_TRUE(rows[0].hint.empty());
  const std::u16string name0 = prev->tags[0]->GetDisplayName();
  // The streak here is 0, so nothing stands between the two colour codes, yet the row keeps its
  // two-line form.
  EXPECT_EQ(rows[1].text,
            u"#{!0xFFFFFF22}#{^5}1#{^^0.13}#{^^0.38}500#{^^0.1}\n#[^]#[@1]#{^26}#{!0xFFFFFF22}"
            u"#{!0xFFFFFF22}#{^^0.13}" +
                name0 + u"#{^^0.44}");
  EXPECT_EQ(rows[1].height, 38);
  EXPECT_EQ(rows[2].hint, u"R1");
  EXPECT_NE(rows[2].text.find(u"\n#[^]"), std::u16string::npos);
  // Places 3 to 5 are ordinary, in the lower colour, with one separator before place 3.
  for (size_t i = 3; i <= 5; ++i) {
    EXPECT_EQ(rows[i].text.find(u'\n'), std::u16string::npos) << i;
    // Clan rows start with the colour code itself; the added space gives Colour the offset it
    // expects.
    EXPECT_EQ(Colour(u" " + rows[i].text), u"0xFF9393AA") << i;
    EXPECT_EQ(rows[i].height, 17);
  }
  EXPECT_EQ(rows[6].text, u"THIS");
  EXPECT_FALSE(rows[6].enabled);
  // This week's places never become top rows: even the first is a single white line.
  EXPECT_EQ(rows[7].text,
            u"#{!0xFFFFFFFF}#{^5}1#{^^0.13}" + now->tags[0]->GetDisplayName() + u"#{^^0.38}500#{^^0.1}");
  EXPECT_EQ(Separators(rows), std::vector<size_t>{3});
}

TEST_F(LobbyRankTables, ThisWeekHeaderGetsTheSeparatorWhenAllAreTopRows) {
  const IntrusivePtr<ClanTagBlock> prev = Clans(4, 3);
  const IntrusivePtr<ClanTop> top = Top(4, 3);
  const std::vector<RankTableRow> rows = BuildClanTopRows(4, prev.get(), nullptr, top.get(), viewer_, {});
  ASSERT_EQ(rows.size(), 5u);
  // With no ordinary row left to carry the separator, it moves to this week's header, at index 4
  // after one header and three clans.
  EXPECT_EQ(Separators(rows), std::vector<size_t>{4});
  // Nothing ranked: the two headers alone, no separator.
  const std::vector<RankTableRow> empty = BuildClanTopRows(4, nullptr, nullptr, nullptr, viewer_, {});
  ASSERT_EQ(empty.size(), 2u);
  EXPECT_TRUE(Separators(empty).empty());
  // The fame table has no headers, so without clans it has no rows at all.
  EXPECT_TRUE(BuildClanTopRows(0, nullptr, nullptr, nullptr, viewer_, {}).empty());
}

TEST_F(LobbyRankTables, StreakCountsFromRecords) {
  const IntrusivePtr<ClanTagBlock> prev = Clans(8, 3);
  const IntrusivePtr<ClanTop> top = Top(8, 0);
  // The largest int16_t gives 32767 - 1 = 32766, which is written as a count behind one icon
  // instead of being drawn that many times. The -5 after it ends the top rows, so the separator
  // falls at index 2.
  top->rows[8][0].rowValue = 32767;
  top->rows[8][1].rowValue = -5;
  const std::vector<RankTableRow> rows = BuildClanTopRows(8, prev.get(), nullptr, top.get(), viewer_, {});
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NE(rows[1].text.find(u"#{ap}x32766"), std::u16string::npos);
  EXPECT_EQ(rows[1].hint, u"R32766");
  EXPECT_EQ(rows[2].text.find(u'\n'), std::u16string::npos);
  EXPECT_EQ(Separators(rows), std::vector<size_t>{2});
}

TEST_F(LobbyRankTables, TournamentTableListsPositiveValuesWithoutValue) {
  const IntrusivePtr<ClanTagBlock> clans = Clans(10, 4);
  // Values of zero and below drop a clan from the table. The rest are numbered without gaps: clan
  // 103 was fourth in the list and is shown as 2.
  clans->tags[1]->topValues[10] = 0;
  clans->tags[2]->topValues[10] = -3;
  const std::vector<RankTableRow> rows = BuildClanTopRows(10, clans.get(), nullptr, nullptr, viewer_, {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].tag, 100);
  EXPECT_EQ(rows[1].tag, 103);
  EXPECT_NE(rows[1].text.find(u"#{^5}2#{"), std::u16string::npos);
  // Its value would be 500 - 3 = 497; the value column is left empty, though its stops remain.
  EXPECT_EQ(rows[1].text.find(u"497"), std::u16string::npos);
  EXPECT_NE(rows[1].text.find(u"#{^^0.38}#{^^0.1}"), std::u16string::npos);
}

TEST_F(LobbyRankTables, AdminSeesPaidValueAndClanIds) {
  const IntrusivePtr<ClanTagBlock> clans = Clans(6, 1);
  const IntrusivePtr<ClanTop> top = Top(6, 1);
  // Stands in for the text measurer: the row's height comes from it, 60 here. With an empty
  // callback the row has 38.
  const auto tall = [](const std::u16string&) { return 60; };
  std::vector<RankTableRow> rows = BuildClanTopRows(6, clans.get(), nullptr, top.get(), viewer_, tall);
  ASSERT_EQ(rows.size(), 3u);
  // An ordinary viewer doesn't get the value of table 6; the flag 0x80 set below reveals it and
  // adds the clan id to the hint.
  EXPECT_EQ(rows[1].text.find(u"500"), std::u16string::npos);
  EXPECT_EQ(rows[1].hint, u"");
  EXPECT_EQ(rows[1].height, 60);
  viewer_.flags = 0x80;
  rows = BuildClanTopRows(6, clans.get(), nullptr, top.get(), viewer_, {});
  EXPECT_NE(rows[1].text.find(u"#{^^0.38}500"), std::u16string::npos);
  EXPECT_EQ(rows[1].hint, u"\nid: 100");
  EXPECT_EQ(rows[1].height, 38);
}

TEST_F(LobbyRankTables, FindMatchesTheStartOfNames) {
  // Rows 0 and 2 keep empty names and must not match anything, as headers and gaps would not.
  std::vector<RankTableRow> rows(5);
  rows[1].searchName = "xab";
  rows[3].searchName = "Abc";
  rows[4].searchName = "abd";
  // "xab" contains the text but doesn't start with it, so the first match is row 3, ahead of "abd"
  // in row 4.
  EXPECT_EQ(FindRankRow(rows, u"ab"), 3);
  EXPECT_EQ(FindRankRow(rows, u"AbD"), 4);
  EXPECT_EQ(FindRankRow(rows, u"xa"), 1);
  // An empty search finds nothing rather than the first row.
  EXPECT_EQ(FindRankRow(rows, u""), -1);
  EXPECT_EQ(FindRankRow(rows, u"q"), -1);
}

}  // namespace
}  // namespace qlx::test
