/*
 * Checks the functions that write the markup for the lobby's rows: the game list, the clan fame
 * table and the small icon and letter helpers they share. Game rows go from a GameParamsHeader
 * through GameListRowText and are split back into columns, because the test's format puts a bar
 * between them; FitGameListColumns is tested on the column stops alone. Fame rows go from a
 * hand-filled RankRow through ClanFameRowText, which writes height, text and hint together. Names
 * and nicks come from users, so tests also check that markup inside them stays plain text.
 */
#include "client/lobby/LobbyRowTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/lobby/ClanDiplomacyIcon.h"
#include "client/lobby/ClanFameRowText.h"
#include "client/lobby/StreakMarkup.h"
#include "engine/scene/text/TextStyle.h"
#include "game/model/ClanBattleTagBlock.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/LocationArea.h"
#include "game/model/PlayerRank.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/engine/scene/text/LinkCountingFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// Row texts laid out with the block font; the localiser fills the keys the rows use with visible forms.
class LobbyRowTexts : public LinkCountingFixture {
 protected:
  // The list format joins its six columns with bars: name, type, teams, creator, levels and
  // players. The fame texts become tokens such as B4, so a hint shows which bonus texts went into
  // it.
  LobbyRowTexts()
      : texts_({{u"Screen.Main.gamelistformat", u"%s|%s|%s|%s|%s|%d"},
                {u"Screen.NewGame.GameType1", u"Team"},
                {u"Screen.NewGame.teamcount0", u"Solo"},
                {u"Screen.NewGame.teamcount", u"%d teams"},
                {u"fame.unlock1", u"U1"},
                {u"fame.bonus1", u"B1"},
                {u"fame.bonus2", u"B2"},
                {u"fame.bonus3", u"B3"},
                {u"fame.bonus4", u"B4"},
                {u"fame.bonus5", u"B5"},
                {u"fame.bonus6", u"B6"},
                {u"fame.totalpoints", u"T %d, %d"}}) {}

  // Two teams, levels 3 to 12 and five players unless a test changes them; the arguments are the
  // parts that most cases vary.
  static GameParamsHeader Game(int64_t id, uint16_t options, const std::string& creator,
                               const std::u16string& name) {
    GameParamsHeader header;
    header.id = id;
    header.options = options;
    header.title = creator;
    header.text = name;
    header.levelMin = 3;
    header.levelMax = 12;
    header.teamCount = 2;
    header.shownCount = 5;
    return header;
  }

  static std::vector<std::u16string> Fields(const std::u16string& row) {
    // Starts with one empty field, so even an empty row has a field 0. A bar inside a name splits
    // as well and would shift the columns after it.
    std::vector<std::u16string> fields(1);
    for (const char16_t c : row) {
      if (c == u'|') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    return fields;
  }

  // Without further arguments there is no area, no player list and a viewer without flags, the
  // plainest form of a row.
  static std::u16string Row(const GameParamsHeader& header, const LocationArea* area = nullptr,
                            const PlayerTagSortedBlock* players = nullptr, uint16_t viewer = 0) {
    std::u16string out;
    GameListRowText(out, header, area, players, viewer);
    return out;
  }

  ScopedTokenLocalizer texts_;
};

TEST_F(LobbyRowTexts, GameRowFieldsFollowTheHeader) {
  GameParamsHeader header = Game(11, 0, "Bravo2", u"Duel");
  EXPECT_EQ(Row(header), u"Duel|Team|2 teams|#{r0}Bravo2|3-12|5");
  // Equal limits are written as one number instead of "7-7".
  header.levelMin = header.levelMax = 7;
  EXPECT_EQ(Fields(Row(header))[4], u"7");
  // Without an area the team byte is 0: two teams stay two; with an area of two players it is solo.
  LocationArea area;
  // Two teams with room for two players means one player per team, which is shown as solo.
  area.maxPlayersInGame = 2;
  EXPECT_EQ(Fields(Row(header, &area))[2], u"Solo");
  // The percent sign in a game's name comes out as a question mark.
  header.text = u"100%";
  EXPECT_EQ(Fields(Row(header))[0], u"100?");
}

TEST_F(LobbyRowTexts, OptionBitsPutTheirIconsInFrontOfTheName) {
  // The icons have a fixed order, whatever the bits: warning, diplomacy, tournament. The warning
  // for 0x0002 depends on the viewer as well, who needs one of the flags 0x08, 0x40 or 0x80, and
  // it has no space after it.
  const struct {
    uint16_t options;
    uint16_t viewer;
    std::u16string name;
  } cases[] = {
      {0x0004 | 0x0010, 0, u"#{top_fame16} #{tournament16} G"},
      {0x0008, 0, u"#{gamble16} G"},
      {0x8000, 0, u"#{gamble16} G"},
      {0x0020, 0, u"#{dip1} G"},
      {0x0002, 0, u"G"},
      {0x0002, 0x08, u"#{warning16}G"},
      {0x0002, 0x80, u"#{warning16}G"},
      {0x0002 | 0x0020 | 0x0004, 0x40, u"#{warning16}#{dip1} #{tournament16} G"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(Fields(Row(Game(1, c.options, "x", u"G"), nullptr, nullptr, c.viewer))[0], c.name);
  }
  const std::u16string started = Row(Game(1, 0x0001, "x", u"G"));
  // Bit 0x0001 puts a colour code at the very start of the row. Searching backwards from position
  // 0 makes this a test for a prefix.
  EXPECT_EQ(started.rfind(u"#{!0xFF639BBB}G|", 0), 0u) << std::string(started.begin(), started.end());
}

TEST_F(LobbyRowTexts, AListedCreatorGetsItsNickLine) {
  PlayerTagSortedBlock players;
  auto bravo = MakeIntrusive<PlayerTag>();
  bravo->nick = "Bravo2";
  bravo->level = 9;
  players.Insert(bravo);
  std::u16string expected;
  // The expected column comes from the tag's own nick markup, 150 wide, so this test checks that
  // the row uses it and not how it looks.
  bravo->BuildNickMarkup(expected, 0, 150.0f, 0, 0);
  // The creator is written "bravo2" here and "Bravo2" in the list: the lookup ignores case, and
  // the listed spelling is shown.
  EXPECT_EQ(Fields(Row(Game(1, 0, "bravo2", u"G"), nullptr, &players))[3], expected);
  // Guards the comparison above, which would also hold if both sides were empty.
  EXPECT_NE(expected.find(u"Bravo2"), std::u16string::npos);
  EXPECT_EQ(Fields(Row(Game(1, 0, "Carol3", u"G"), nullptr, &players))[3], u"#{r0}Carol3");
}

// The creator's column (the fourth, after the third stop) is 192 pixels or more at every window width: where
// 0.15 of the width is less, the Levels and Players stops move right by what it lacks.
TEST_F(LobbyRowTexts, TheCreatorsColumnHoldsTheNickLineAtEveryWidth) {
  // A stop #{^^f} lies at the fraction f of the window's width, a stop #{^n} at n pixels; moved
  // stops are rewritten in the second form. Later fractions move by the same amount: 0.9 of 1024
  // is 922, and 38 more gives 960.
  const std::u16string format = u"G#{^^0.2}T#{^^0.3}N#{^^0.38}C#{^^0.53}L#{^^0.6}P";
  const struct {
    std::u16string text;
    float width;
    std::u16string fitted;
  } cases[] = {
      // 389 + 192 = 581 against 543: 38 more for the Levels stop (543) and the Players stop (614).
      {format, 1024.0f, u"G#{^^0.2}T#{^^0.3}N#{^^0.38}C#{^581}L#{^652}P"},
      // 418 + 192 = 610 against 583; Players at 660.
      {format, 1100.0f, u"G#{^^0.2}T#{^^0.3}N#{^^0.38}C#{^610}L#{^687}P"},
      // 486 and 678: 192 already.
      {format, 1280.0f, format},
      {format, 2560.0f, format},
      // Stops other than fractions stay, between them and after them.
      {u"a#{^^0.2}b#{^^0.3}#{!red}c#{^^0.38}d#{^^0.53}#{^5}e#{^^0.6}f#{^^0.9}", 1024.0f,
       u"a#{^^0.2}b#{^^0.3}#{!red}c#{^^0.38}d#{^581}#{^5}e#{^652}f#{^960}"},
      // Fewer than four stops, an open one, one no window has: as they are.
      {u"a#{^^0.2}b#{^^0.3}c#{^^0.38}d", 1024.0f, u"a#{^^0.2}b#{^^0.3}c#{^^0.38}d"},
      {u"a#{^^0.2}b#{^^0.3}c#{^^0.38}d#{^^0.53", 1024.0f, u"a#{^^0.2}b#{^^0.3}c#{^^0.38}d#{^^0.53"},
      {u"a#{^^0.2}b#{^^0.3}c#{^^0.38}d#{^^1e300}", 1024.0f, u"a#{^^0.2}b#{^^0.3}c#{^^0.38}d#{^^1e300}"},
      {u"%s|%s|%s|%s|%s|%d", 1024.0f, u"%s|%s|%s|%s|%s|%d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " at " + std::to_string(c.width));
    EXPECT_EQ(FitGameListColumns(c.text, c.width), c.fitted);
  }
}

TEST_F(LobbyRowTexts, HostileNamesAndNicksStayLiteral) {
  // Two of the strings try to open a link, one of them after closing a code first; the third holds
  // printf conversions. They are tried in every pairing as creator and as game name.
  for (const std::string nick : {"#{:www|http://e.invalid}", "a}#{:www|x", "%s%s%n"}) {
    for (const std::u16string name : {u"#{:www|http://e.invalid}", u"a}#{:www|x", u"%s%s%n"}) {
      // The started flag puts a real colour code in front, so the foreign text is tested right
      // behind working markup.
      const std::u16string row = Row(Game(1, 0x0001, nick, name));
      SCOPED_TRACE(std::string(row.begin(), row.end()));
      EXPECT_EQ(CallsFor(row), 0);
      // Looks at the text as well as the link count: the opening of a link code must not survive
      // from either source.
      EXPECT_EQ(row.find(u"#{:"), std::u16string::npos);
      EXPECT_EQ(Fields(row)[0].find(u"%"), std::u16string::npos);
    }
  }
  // The creator not in the list keeps its letters, without the codes.
  EXPECT_EQ(Fields(Row(Game(1, 0, "%s%s%n", u"G")))[3], u"#{r0}%s%s%n");
  // The literal letters stay.
  EXPECT_EQ(Fields(Row(Game(1, 0, "x", u"%s%s%n")))[0], u"?s?s?n");
}

// place counts from zero, so 11 is shown as 12. The values are picked to be told apart in the
// text: 1200 points, and a growth of 50 that includes a bonus of 20.
RankRow FameRow(int32_t place, bool top, uint16_t clanId = 9) {
  RankRow row;
  row.item = MakeIntrusive<ClanRankItem>();
  row.item->clanId = clanId;
  row.item->values[0] = 1200;
  row.item->values[1] = 50;
  row.item->extra = 20;
  row.place = place;
  row.topRow = top;
  row.colour = u"0xFFFFFF00";
  row.displayName = u"Owls";
  row.streakMarkup = u"#{ap}";
  return row;
}

TEST_F(LobbyRowTexts, FameTopRowsCarryDiscIconsAndHints) {
  // The disc goes from gold to iron by place, and the attack and defence icons thin out further
  // down: both doubled for the first place, no defence at place 7, neither at place 10. The hint
  // lists the matching bonuses, B5 for attack and B6 for defence.
  const struct {
    int32_t place;
    std::u16string disc;
    std::u16string hint;
    std::u16string letter;
  } cases[] = {
      {0, u"#{top_fame16}#{disc_gold}#{attack16}#{attack16}#{defence16}#{defence16}", u"U1\nB1\nB5\nB6", u""},
      {2, u"#{disc_bronze}#{attack16}#{defence16}", u"B3\nB5\nB6", u"A"},
      {3, u"#{disc_iron}#{attack16}#{defence16}", u"B4\nB5\nB6", u""},
      {7, u"#{disc_iron}#{attack16}", u"B4\nB5", u"B"},
      {10, u"#{disc_iron}", u"B4", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    int32_t height = 0;
    std::u16string text;
    std::u16string hint;
    ClanFameRowText(FameRow(c.place, true), height, text, hint, 0, nullptr);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(hint, c.hint);
    EXPECT_NE(text.find(u"#{^^0.13}#{<18}" + c.disc + u"\n"), std::u16string::npos);
    // The letter marks the middle row of each group of five: places 2, 7 and 12 get A, B and C, as
    // (7 - 2) / 5 = 1 is B. Other places lack the whole line, not just the letter.
    const std::u16string letterLine = u"\n#[^-31]#[@2]#{^^0.06}#{!0x80FFFFFF}";
    if (c.letter.empty()) {
      EXPECT_EQ(text.find(letterLine), std::u16string::npos);
    } else {
      // The letter line must come last, so the comparison is made against the end of the text.
      EXPECT_EQ(text.substr(text.size() - letterLine.size() - c.letter.size()), letterLine + c.letter);
    }
  }
}

TEST_F(LobbyRowTexts, FameOrdinaryRowIsThirtyPixelsWithGrowthAndBonus) {
  int32_t height = 0;
  std::u16string text;
  std::u16string hint;
  ClanFameRowText(FameRow(11, false), height, text, hint, 0, nullptr);
  EXPECT_EQ(height, 30);
  EXPECT_EQ(hint, u"");
  // The growth is split into 50 - 20 = 30 and the bonus in brackets. An ordinary row has no disc
  // and leaves its stop empty.
  EXPECT_EQ(
      text,
      u"#{!0xFFFFFF00}#{^5}12#{^^0.1}#{^^0.49}\n#[^]#{!0xFFFFFF00}#{^^0.13}Owls\n#[^-24]#[@1]#{!0xFFFFFF00}"
      u"#{^^0.38}1200\n#{!0xFFFFFF00}#{^^0.38} 30 (+20)");
  RankRow row = FameRow(12, false);
  // Without a bonus the full growth of 50 is shown and the brackets disappear.
  row.item->extra = 0;
  ClanFameRowText(row, height, text, hint, 0, nullptr);
  EXPECT_NE(text.find(u"#{^^0.38} 50 \n"), std::u16string::npos);  // no bonus text, then the letter C
  EXPECT_EQ(text.substr(text.size() - 1), u"C");
}

TEST_F(LobbyRowTexts, FameRowsReadTheOwnClansBattles) {
  // Three battles of the viewer's clan 5: against clan 9 with modifier 0x01, one whose opponent id
  // is 0, and against clan 4 without modifiers.
  ClanBattleTagBlock battles;
  for (const auto& [opponent, score, modifiers] :
       std::vector<std::tuple<int16_t, int16_t, uint8_t>>{{9, 14, 0x01}, {0, -5, 0}, {4, 6, 0}}) {
    auto tag = MakeIntrusive<ClanBattleTag>();
    tag->opponentClanId = opponent;
    tag->score = score;
    tag->modifiers = modifiers;
    battles.tags.push_back(tag);
  }
  int32_t height = 0;
  std::u16string text;
  std::u16string hint;
  // The own clan: the totals, then one full hint per battle.
  ClanFameRowText(FameRow(11, false, 5), height, text, hint, 5, &battles);
  // The first total is the sum of the scores, 14 - 5 + 6 = 15; the second is the -5 of the battle
  // with opponent 0.
  EXPECT_EQ(hint.rfind(u"T 15, -5\n", 0), 0u);
  // The nine characters skipped are the totals line with its line break.
  EXPECT_EQ(hint.substr(9), battles.tags[0]->BuildHint(false) + u"\n" + battles.tags[1]->BuildHint(false) +
                                u"\n" + battles.tags[2]->BuildHint(false));
  // A clan the own clan fought: its short hint and the result mark with the score.
  ClanFameRowText(FameRow(11, false, 9), height, text, hint, 5, &battles);
  // The hint is replaced and not appended to: nothing of the own clan's long hint from the
  // previous call remains.
  EXPECT_EQ(hint, battles.tags[0]->BuildHint(true));
  const std::u16string won = u"\n#[^-26]#[@0]#{^^0.43}#{!0xFFFFFF00}#{friendunit} +14";
  EXPECT_EQ(text.substr(text.size() - won.size()), won);
  ClanFameRowText(FameRow(3, true, 4), height, text, hint, 5, &battles);
  // In a top row the battle's short hint follows the bonus lines.
  EXPECT_EQ(hint, u"B4\nB5\nB6\n" + battles.tags[2]->BuildHint(true));
  // The score is positive here too, yet the mark is the lost one: this battle lacks the modifier
  // 0x01 that the one against clan 9 has.
  EXPECT_EQ(text.substr(text.size() - 12), u"#{lost16} +6");
}

TEST_F(LobbyRowTexts, SmallMarkupHelpers) {
  // Up to three icons are drawn one by one; from four on, one icon and a count keep the row short.
  const std::pair<int32_t, std::u16string> streaks[] = {
      {0, u""}, {-2, u""}, {3, u"#{ap}#{ap}#{ap}"}, {4, u"#{ap}x4"}, {12, u"#{ap}x12"}};
  for (const auto& [count, markup] : streaks) EXPECT_EQ(StreakMarkup(count), markup) << count;
  // Letters run like spreadsheet columns, without a zero digit: after Z (25) comes AA (26), and 52
  // is BA because 52 / 26 - 1 = 1 gives B and the remainder 0 gives A.
  const std::pair<int32_t, std::u16string> letters[] = {
      {0, u"A"}, {25, u"Z"}, {26, u"AA"}, {27, u"AB"}, {52, u"BA"}};
  for (const auto& [n, text] : letters) EXPECT_EQ(ColumnLetters(n), text) << n;
  // Grids map to even rankings, twice their index, since a two-week table takes the ranking after
  // it for this week. An index outside 0 to 5 falls back to 0.
  const std::pair<int32_t, int32_t> kinds[] = {{0, 0}, {1, 2},  {2, 4}, {3, 6},
                                               {4, 8}, {5, 10}, {6, 0}, {-1, 0}};
  for (const auto& [grid, kind] : kinds) EXPECT_EQ(ClanRankGridToTopKind(grid), kind) << grid;

  ClanDiplomacyTagBlock diplomacy;
  diplomacy.Set(MakeIntrusive<ClanDiplomacyTag>(int16_t{4}, int8_t{0}, 0));
  diplomacy.Set(MakeIntrusive<ClanDiplomacyTag>(int16_t{6}, int8_t{2}, 0));
  // Starts with leftover text, which shows that the function clears its output even when there is
  // no icon to write.
  std::u16string icon = u"old";
  // A viewer without a clan (0) gets no icon, although clan 6 has a relation that would show one.
  ClanDiplomacyIcon(icon, 6, 0, &diplomacy);
  EXPECT_EQ(icon, u"");
  // Clan 4 is in the block, but relation 0 has no icon.
  ClanDiplomacyIcon(icon, 4, 3, &diplomacy);
  EXPECT_EQ(icon, u"");
  ClanDiplomacyIcon(icon, 6, 3, &diplomacy);
  EXPECT_EQ(icon, u"#{dip2}");
  // Clan 8 has no entry, so the icon of the previous call must be cleared.
  ClanDiplomacyIcon(icon, 8, 3, &diplomacy);
  EXPECT_EQ(icon, u"");
}

}  // namespace
}  // namespace qlx::test
