/*
 * Checks the rules behind the tournament screen without opening one: the sorted list of
 * competitors, its texts, result editing, search and page changes. Tests build a small Tournament
 * by hand and call the model's static functions on it. BuildItems comes first where a list is
 * needed, and its set is then handed to StatusText or SearchRow, so the rows expected by the
 * search depend on the sort order fixed by the list tests. Tests share no data beyond the
 * fixture's texts and its sample, which is built anew on each call.
 */
#include "client/social/tournament/TournamentModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/gui/FormatDateTimeText.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/Competitor.h"
#include "game/model/Match.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"
#include "tests/client/social/tournament/TournamentTestData.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::tournament_model_test {
namespace {

using Model = qlx::TournamentModel;

// The alias further down gives the tests the suite name TournamentModel. Inside this namespace
// that alias hides the class of the same name, which is why the class is reached through Model.
class TournamentModelTest : public testing::Test {
 protected:
  // Lives as long as the fixture object, so these texts are in place for the whole test. %d and %s
  // mark where the round number or the opponent's nick goes.
  ScopedTokenLocalizer texts{{
      {u"tournament.place1", u"First"},
      {u"tournament.place2", u"Second"},
      {u"tournament.eliminatedround", u"Out in round %d"},
      {u"tournament.waitnewround", u"Waits for round %d"},
      {u"tournament.waitbattle", u"Plays %s"},
  }};

  // Round 0 decided but for Erin–Bravo (slot 2) and Jack against an index outside the list; round 1 has
  // Alpha–Dave (slot 3) and Carol alone. Ivy plays nowhere. First place 2, second place 99 (outside).
  static Tournament Sample() {
    // A match reads {index, code}, {index, code}, slot. So {0, 4}, {7, 1} is Alpha with code 4
    // against Hal with code 1, while 500 and -7 point at no competitor.
    Tournament t = MakeTestTournament(
        {"Alpha", "Bravo", "Carol", "Dave", "Erin", "Frank", "Gus", "Hal", "Ivy", "Jack"},
        {{{{0, 4}, {7, 1}}, {{3, 4}, {6, 2}}, {{2, 4}, {5, 3}}, {{4, 0}, {1, 0}, 2}, {{9, 0}, {500, 0}}},
         {{{0, 0}, {3, 0}, 3}, {{2, 4}, {-7, 0}}}});
    t.settings.prizeStuff = {2, 99};
    return t;
  }
};

// The competitor and its tag must be set; neither pointer is checked here.
std::string Nick(const CompetitorItem& item) { return item.competitor->tag->nick; }

using TournamentModel = TournamentModelTest;

// Texts count rounds from 1. Frank went out in round index 0 and shows 0 + 1 = 1. A waiting
// competitor is shown the round after the latest one played: Jack gets 0 + 2 = 2, and Ivy, with
// round -1, gets -1 + 2 = 1.
TEST_F(TournamentModel, ItemsTakeStatusRoundAndOpponentFromTheLatestMatch) {
  const Tournament t = Sample();
  // The expected times come from the formatter itself, so this test pins the round and slot that
  // are used and leaves the date format to DateTimeTextDropsMidnight.
  const std::string slot3 = WideToUtf8(FormatDateTimeText(t.GetRoundStartTime(1, 3)));
  const std::string slot2 = WideToUtf8(FormatDateTimeText(t.GetRoundStartTime(0, 2)));
  const struct {
    const char* nick;
    int32_t status;
    int32_t round;
    const char* opponent;  // "" none
    std::string text;
  } rows[] = {
      // set order: status, round, opponent, slot, nick
      {"Carol", 5, 1, "", "First"},
      {"Alpha", 3, 1, "Dave", "Plays Dave#{^450}" + slot3},
      {"Dave", 3, 1, "Alpha", "Plays Alpha#{^450}" + slot3},
      {"Bravo", 3, 0, "Erin", "Plays Erin#{^450}" + slot2},
      {"Erin", 3, 0, "Bravo", "Plays Bravo#{^450}" + slot2},
      {"Jack", 3, 0, "", "Waits for round 2"},  // the opponent's index is outside the list
      {"Ivy", 3, -1, "", "Waits for round 1"},
      {"Frank", 2, 0, "", "Out in round 1"},
      {"Gus", 2, 0, "", "Out in round 1"},
      {"Hal", 2, 0, "", "Out in round 1"},
  };
  const CompetitorItemSet items = Model::BuildItems(t);
  // Must stop the test on a mismatch, because the loop reads rows by position and extra items
  // would run past the array.
  ASSERT_EQ(items.size(), std::size(rows));
  size_t at = 0;
  for (const auto& item : items) {
    const auto& row = rows[at++];
    SCOPED_TRACE(row.nick);
    EXPECT_EQ(Nick(*item), row.nick);
    EXPECT_EQ(item->status, row.status);
    EXPECT_EQ(item->round, row.round);
    EXPECT_EQ(item->opponent ? item->opponent->tag->nick : std::string(), row.opponent);
    // An item holds a match exactly when its round is not -1.
    EXPECT_EQ(static_cast<bool>(item->match), row.round >= 0);
    EXPECT_EQ(WideToUtf8(Model::StatusText(t, *item)), row.text);
  }
}

// Carol reaches status 4 through the second entry of prizeStuff although her own code is 1. In the
// joined strings "-" stands for no opponent, so "Bravo:3:-" is a competitor in play with nobody to
// name.
TEST_F(TournamentModel, SecondPlaceAndOpponentOnlyWhileTheOwnCodeIsZero) {
  // Bravo's side already has code 4 while Alpha's is open: Alpha waits for Bravo, Bravo waits for no one.
  Tournament t = MakeTestTournament({"Alpha", "Bravo", "Carol"}, {{{{0, 0}, {1, 4}}, {{2, 1}, {-1, 0}}}});
  t.settings.prizeStuff = {-1, 2};
  const CompetitorItemSet items = Model::BuildItems(t);
  std::vector<std::string> order;
  for (const auto& item : items) {
    order.push_back(Nick(*item) + ":" + std::to_string(item->status) + ":" +
                    (item->opponent ? item->opponent->tag->nick : "-"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Carol:4:-", "Alpha:3:Bravo", "Bravo:3:-"}));
}

// Where a rule ranking above the nick should decide, a carries the later nick. A comparison that
// skipped the rule would fall through to the nick, put b first and fail.
TEST_F(TournamentModel, ItemOrderTable) {
  struct Side {
    int32_t status;
    int32_t round;
    int16_t number;
    bool opponent;
    // A slot of 0 still makes a match, but one that sorts as having no slot.
    int32_t slot;  // -1 no match
    const char* nick;
  };
  // Fills in just the fields these cases vary. The opponent is a blank Competitor, as its presence
  // alone matters here.
  auto make = [](const Side& s, int16_t index) {
    auto item = MakeIntrusive<CompetitorItem>();
    item->index = index;
    item->competitor = MakeIntrusive<Competitor>();
    item->competitor->tag->nick = s.nick;
    item->competitor->number = s.number;
    item->status = s.status;
    item->round = s.round;
    if (s.opponent) item->opponent = MakeIntrusive<Competitor>();
    if (s.slot >= 0) item->match = MakeTestMatch({{index, 0}, {1, 0}, static_cast<uint8_t>(s.slot)});
    return item;
  };
  const struct {
    const char* what;
    bool ranking;
    Side a;
    Side b;
  } cases[] = {
      {"higher status", false, {5, 0, 0, false, 0, "zed"}, {3, 4, 0, true, 1, "abe"}},
      {"higher round", false, {2, 3, 0, false, 0, "zed"}, {2, 1, 0, false, 0, "abe"}},
      {"ranking value", true, {3, 1, 20, false, 0, "zed"}, {3, 1, 10, true, 1, "abe"}},
      {"ranking tie goes to nick", true, {3, 1, 10, false, 0, "abe"}, {3, 1, 10, true, 1, "zed"}},
      {"opponent before none", false, {3, 1, 0, true, 0, "zed"}, {3, 1, 0, false, 0, "abe"}},
      {"slot before none", false, {3, 1, 0, true, 5, "zed"}, {3, 1, 0, true, 0, "abe"}},
      {"smaller slot", false, {3, 1, 0, true, 2, "zed"}, {3, 1, 0, true, 4, "abe"}},
      {"slot only for status 3", false, {2, 1, 0, false, 0, "abe"}, {2, 1, 0, false, 4, "zed"}},
      {"nick upper-cased", false, {3, 1, 0, true, 2, "alpha"}, {3, 1, 0, true, 2, "BRAVO"}},
  };
  // In the last case plain byte order would put BRAVO first, as 'B' (0x42) is less than 'a'
  // (0x61). In upper case ALPHA precedes BRAVO.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With ranking on, the larger number goes first: 20 precedes 10 even though b has the opponent
    // and the slot.
    const CompetitorItemLess less{c.ranking};
    const auto a = make(c.a, 0);
    const auto b = make(c.b, 1);
    // Both directions are checked because a sorted set needs a strict order: if a precedes b, b
    // must not precede a.
    EXPECT_TRUE(less(a, b));
    EXPECT_FALSE(less(b, a));
  }
}

TEST_F(TournamentModel, EqualAndEmptyNicksKeepEveryCompetitor) {
  // Equal nicks in any case, and the empty nicks of a tournament without tags.
  Tournament t = MakeTestTournament({"twin", "TWIN", "", "", ""}, {});
  const CompetitorItemSet items = Model::BuildItems(t);
  // Two items that compared as equal would leave just one in a set, so the size shows that each
  // pair is told apart.
  ASSERT_EQ(items.size(), 5u);
  std::vector<int16_t> indices;
  for (const auto& item : items) indices.push_back(item->index);
  // Empty nicks sort first, in index order 2, 3, 4. Then come twin and TWIN, which count as the
  // same nick and are separated by their indices 0 and 1.
  EXPECT_EQ(indices, (std::vector<int16_t>{2, 3, 4, 0, 1}));
}

TEST_F(TournamentModel, ManyCompetitorsAndHostileIndicesGiveDefinedItems) {
  Tournament t = MakeTestTournament({}, {{{{500, 4}, {-7, 1}}, {{-1, 0}, {-1, 0}, 9}}, {}});
  for (int32_t i = 0; i < 300; ++i) {
    auto competitor = MakeIntrusive<Competitor>();
    // Every third nick is empty and the rest repeat p0 to p6, so many items tie on the nick.
    // Competitor 299 gets 299 % 7 = 5, thus "p5".
    competitor->tag->nick = i % 3 == 0 ? "" : "p" + std::to_string(i % 7);
    t.competitors.push_back(competitor);
  }
  t.rounds[1].push_back(MakeTestMatch({{299, 0}, {0, 0}, 9}));
  t.settings.prizeStuff = {99, -300};
  const CompetitorItemSet items = Model::BuildItems(t);
  ASSERT_EQ(items.size(), 300u);
  std::vector<bool> seen(300, false);
  for (const auto& item : items) {
    // The range must hold before the index is used to write into seen.
    ASSERT_GE(item->index, 0);
    ASSERT_LT(item->index, 300);
    seen[static_cast<size_t>(item->index)] = true;
    EXPECT_FALSE(Model::StatusText(t, *item).empty());
    // The place index only counts with a match; 99 plays in none.
    EXPECT_LE(item->status, CompetitorItem::kStatusInPlay);
  }
  // With 300 items in all, 300 marks mean that each competitor occurs exactly once.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 300);
  // Only 0 and 299 have a valid match, so their round puts them ahead of the rest, and the empty
  // nick of 0 sorts before "p5".
  EXPECT_EQ(Nick(**items.begin()), "");  // 0 plays 299 in round 1 with a slot of 9: no time
  EXPECT_EQ(WideToUtf8(Model::StatusText(t, **items.begin())), "Plays p5");
}

// The row number appears only with ranking; 1 and 2 are passed in the first two cases but not
// printed. The own colour starts after the number, directly before the nick.
TEST_F(TournamentModel, RowTexts) {
  const struct {
    bool own;
    bool ranking;
    int32_t row;
    std::u16string text;
  } cases[] = {
      {false, false, 1, u"NICK#{^210}STATUS"},
      {true, false, 2, u"#{!0xFFFFFF00}NICK#{^210}STATUS"},
      {false, true, 3, u"3.#{^30}NICK#{^210}STATUS"},
      {true, true, 12, u"12.#{^30}#{!0xFFFFFF00}NICK#{^210}STATUS"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Model::RowText(u"NICK", u"STATUS", c.own, c.ranking, c.row), c.text) << c.row;
}

TEST_F(TournamentModel, ResultSwitchesAndTheApplyRule) {
  const struct {
    std::vector<std::array<int32_t, 2>> presses;  // side, j
    int8_t code1;
    int8_t code2;
    bool apply;
  } cases[] = {
      {{}, 0, 0, false},
      {{{{0, 4}}}, 4, 0, false},
      {{{{0, 4}}, {{1, 1}}}, 4, 1, true},
      {{{{0, 4}}, {{1, 4}}}, 4, 4, false},
      {{{{0, 2}}, {{1, 3}}}, 2, 3, true},
      {{{{0, 2}}, {{0, 2}}, {{1, 3}}}, 0, 3, false},  // the same switch twice clears
      {{{{0, 2}}, {{0, 3}}, {{1, 1}}}, 3, 1, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    Match edited;
    // The presses of a case act in order on one Match, so a second press on the same side replaces
    // the code: 2 and then 3 leaves 3.
    for (const auto& press : cases[i].presses)
      Model::ApplySwitch(edited, Model::SwitchTag(press[0], press[1]));
    EXPECT_EQ(edited.scores[0], cases[i].code1);
    EXPECT_EQ(edited.scores[1], cases[i].code2);
    // In these cases both sides need a code and the two may not both be 4: 4 and 1 or 2 and 3 can
    // be applied, 0 and 3 or 4 and 4 cannot.
    EXPECT_EQ(Model::ApplyEnabled(edited), cases[i].apply);
  }
  // A tag is side * 10 + j, so side 1 with code 3 gives 1 * 10 + 3 = 13.
  EXPECT_EQ(Model::SwitchTag(0, 3), 3);
  EXPECT_EQ(Model::SwitchTag(1, 3), 13);
  Match edited;
  // Codes run from 1 to 4, so 0, 5, 10 and 15 lie just outside the two ranges of tags, and -1 and
  // 99 far outside. None of them may change a code.
  for (int32_t tag : {0, 5, 10, 15, -1, 99}) Model::ApplySwitch(edited, tag);
  EXPECT_EQ(edited.scores, (std::array<int8_t, 2>{0, 0}));
}

TEST_F(TournamentModel, ApplySendsOnlyForAShownPanelOnALastRoundMatchWithBothSides) {
  const Tournament t = Sample();  // last round: 0 Alpha–Dave, 1 Carol alone
  Match good;
  good.scores = {4, 1};
  Match bad;
  // 5 is above the highest code, so it must not get into a command.
  bad.scores = {5, 1};
  const struct {
    bool shown;
    int32_t index;
    const Match* edited;
    const char* command;  // "" none
  } cases[] = {
      {true, 0, &good, "/tournament 4 0 4 1"},
      {false, 0, &good, ""},
      {true, 1, &good, ""},
      {true, 2, &good, ""},
      {true, -1, &good, ""},
      {true, 0, &bad, ""},
  };
  // Index 2 is one past the two matches of the last round. Match 1 sets Carol against index -7, so
  // it lacks a second side.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const auto command = Model::ApplyCommand(t, c.shown, c.index, *c.edited);
    EXPECT_EQ(command.value_or(""), c.command);
  }
}

TEST_F(TournamentModel, SearchByPrefixInAnyCase) {
  const Tournament t = Sample();
  const CompetitorItemSet items = Model::BuildItems(t);
  // row is the place in the sorted set, found the competitor's index in the tournament: "h" finds
  // Hal on row 9 with index 7.
  const struct {
    const char* text;
    int32_t row;
    int16_t found;
  } cases[] = {
      {"da", 2, 3}, {"DA", 2, 3}, {"aLp", 1, 0}, {"ave", -1, -1}, {"", -1, -1}, {"h", 9, 7}, {"ivyx", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at a value that no case expects, so a search without a hit has to write -1 itself.
    int16_t found = 42;
    EXPECT_EQ(Model::SearchRow(items, c.text, found), c.row);
    EXPECT_EQ(found, c.found);
  }
}

TEST_F(TournamentModel, FindNextAlternatesAndWraps) {
  // Competitor 0 plays in rounds 1 and 3 only (match 1 and 0).
  const Tournament t = MakeTestTournament(
      {"A", "B", "C", "D"},
      {{{{1, 0}, {2, 0}}}, {{{2, 0}, {3, 0}}, {{3, 0}, {0, 0}}}, {{{1, 0}, {2, 0}}}, {{{0, 0}, {1, 0}}}});
  // round and match are input as well as output: each call goes on from the round they hold, and
  // -1 begins at round 0. From round 3, the last one, the search wraps to round 1.
  int32_t round = -1;
  int32_t match = -1;
  const std::array<int32_t, 2> expected[] = {{1, 1}, {3, 0}, {1, 1}, {3, 0}};
  for (const auto& step : expected) {
    Model::FindNext(t, 0, round, match);
    EXPECT_EQ(round, step[0]);
    EXPECT_EQ(match, step[1]);
  }
  Model::FindNext(t, -1, round, match);
  EXPECT_EQ(round, -1);
  EXPECT_EQ(match, -1);
  // A competitor without a match resets the pair even when the search starts from a valid round.
  round = 2;
  Model::FindNext(t, 9, round, match);  // plays nowhere
  EXPECT_EQ(round, -1);
  EXPECT_EQ(match, -1);
}

TEST_F(TournamentModel, TabsPagesAndTheNextButton) {
  // The bracket tab needs the bits 0x0001 and 0x0002 together: 0x0003 and 0x0007 show it, either
  // bit alone does not.
  const struct {
    uint16_t state;
    bool openMatch;
    bool bracket;
    int32_t pageFrom1;
    bool next;
  } cases[] = {
      {0x0003, false, true, 1, true},  {0x0003, true, true, 1, false},   {0x0001, false, false, 0, true},
      {0x0007, false, true, 1, false}, {0x0002, false, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Tournament t =
        MakeTestTournament({"A", "B"}, {{{{0, 4}, {1, c.openMatch ? int8_t{0} : int8_t{1}}}}}, c.state);
    // The match is built with code 4 on one side, so both codes go back to 0 to make it open.
    if (c.openMatch) t.rounds[0][0]->scores = {0, 0};
    EXPECT_EQ(Model::BracketTabShown(t), c.bracket);
    // Page 1 is kept only while the bracket tab is shown; otherwise the screen falls back to page
    // 0, the list.
    EXPECT_EQ(Model::PageAfterRefresh(t, 1), c.pageFrom1);
    EXPECT_EQ(Model::PageAfterRefresh(t, 0), 0);
    EXPECT_EQ(Model::NextButtonEnabled(t), c.next);
  }
}

// Steps wrap around and pass over hidden pages: with page 1 hidden, a step from 0 ends on 0 in
// both directions. If no page is shown, the current one stays.
TEST_F(TournamentModel, CtrlTabSteps) {
  const struct {
    int32_t page;
    int32_t direction;
    std::array<bool, 2> shown;
    int32_t to;
  } cases[] = {
      {0, 1, {true, true}, 1},   {1, 1, {true, true}, 0},  {0, -1, {true, true}, 1},
      {1, -1, {true, true}, 0},  {0, 1, {true, false}, 0}, {0, -1, {true, false}, 0},
      {1, 1, {false, false}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Model::StepPage(c.page, c.direction, c.shown), c.to) << c.page << " " << c.direction;
}

TEST_F(TournamentModel, DateTimeTextDropsMidnight) {
  // The day comes first, so 5 March is 05/03. At exactly midnight the time is left out; otherwise
  // hours and minutes follow.
  EXPECT_EQ(WideToUtf8(FormatDateTimeText(static_cast<int64_t>(MakeFileTime(2024, 3, 5, 0, 0, 0)))),
            "05/03/2024");
  EXPECT_EQ(WideToUtf8(FormatDateTimeText(static_cast<int64_t>(MakeFileTime(2024, 3, 5, 14, 5, 0)))),
            "05/03/2024 14:05");
}

}  // namespace
}  // namespace qlx::test::tournament_model_test
