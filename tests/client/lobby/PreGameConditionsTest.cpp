/*
 * Judges small made-up rooms and checks what the lobby screen may show, enable or warn about.
 * `Judge` turns a short player list into slots, applies them with the header to a room and passes
 * the room and the input to the judging function. Tests vary the header and input between calls,
 * and whatever they set stays in force for later calls in the same test. The last test instead
 * edits a header directly, without a room.
 */
#include "client/lobby/PreGameConditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/PlayerTag.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// Written as brace lists of slot, level, clan and nick. An empty nick becomes "P" plus the slot
// number, which `Judge` relies on to tell the host from a guest.
struct JudgedPlayer {
  int32_t slot;
  uint8_t level;
  int16_t clan;
  std::string nick;
};

class PreGameConditions : public ::testing::Test {
 protected:
  // Replaces the localized texts with short markers, so that an expected hint such as "TIH\nT4"
  // shows exactly which lines were joined and in what order.
  PreGameConditions()
      : texts_({{u"Screen.PreGame.overloaded", u"HEAVY"},
                {u"Screen.PreGame.removeart", u"NOART"},
                {u"Screen.PreGame.unbalanced", u"UNBAL"},
                {u"Screen.PreGame.extraexphint1b", u"EQ %d %d"},
                {u"Screen.PreGame.extraexphint2", u"ABILITY"},
                {u"Screen.PreGame.extraexphint3", u"ART %d"},
                {u"tournament.battle_valid", u"TV"},
                {u"tournament.battle_valid_hint", u"TVH"},
                {u"tournament.battle_invalid", u"TI"},
                {u"tournament.battle_invalid_hint", u"TIH"},
                {u"tournament.battlecondition1", u"T1 %s"},
                {u"tournament.battlecondition2", u"T2"},
                {u"tournament.battlecondition3", u"T3"},
                {u"tournament.battlecondition4", u"T4"},
                {u"fame.battlecondition1", u"F1"},
                {u"fame.battlecondition2", u"F2"},
                {u"fame.battlecondition3", u"F3"},
                {u"fame.title_valid", u"FV"},
                {u"fame.title_invalid", u"FI"},
                {u"fame.battlefame", u"FAME"},
                {u"fame.conditions", u"COND"}}) {
    // These defaults keep the area limit and the own level from affecting tests that do not set
    // them.
    input_.areaMaxPlayers = 10;
    input_.ownLevel = 5;
  }

  // Tests place one side from slot 0 on and the other from slot 5 on. Slots that are not listed
  // keep their default state.
  PreGameConditionResult Judge(const std::vector<JudgedPlayer>& players, bool host = true) {
    PreGamePlayerSlots slots;
    for (const auto& p : players) {
      auto tag = MakeIntrusive<PlayerTag>();
      tag->nick = p.nick.empty() ? "P" + std::to_string(p.slot) : p.nick;
      tag->level = p.level;
      tag->clanId = p.clan;
      slots.states[static_cast<size_t>(p.slot)] = 1;
      slots.tags[static_cast<size_t>(p.slot)] = tag;
      slots.values[static_cast<size_t>(p.slot)] = static_cast<uint32_t>(p.slot);
      slots.ready[static_cast<size_t>(p.slot)] = true;
    }
    header_.title = "P0";
    // The room is titled after P0, so viewing it as P0 makes the viewer the host and viewing it as
    // P5 makes a guest. Slot 5 should be filled when `host` is false.
    room_.Apply(header_, slots, input_.areaMaxPlayers, host ? "P0" : "P5");
    room_.Refresh(nullptr, "");
    return JudgePreGameRoom(room_, input_);
  }

  ScopedTokenLocalizer texts_;
  GameParamsHeader header_;
  PreGameRoom room_;
  PreGameConditionInput input_;
};

TEST_F(PreGameConditions, BalanceComparesInSinglePrecisionAboveARoomSumOfTen) {
  struct Case {
    uint8_t a;
    uint8_t b;
    bool unbalanced;
  };
  // Levels 3 and 7 add up to 10, so they are not judged, while 4 and 7 add up to 11 and are. Above
  // that sum the larger side may be 1.65 times the smaller (33 to 20) but not 1.67 times (10 to
  // 6). The order of the sides does not matter.
  for (const auto& c : std::vector<Case>{{20, 33, false},
                                         {20, 34, true},
                                         {34, 20, true},
                                         {3, 7, false},
                                         {4, 7, true},
                                         {6, 9, false},
                                         {6, 10, true}}) {
    const auto result = Judge({{0, c.a, 0, ""}, {5, c.b, 0, ""}});
    EXPECT_EQ(result.unbalanced, c.unbalanced) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(result.startShown, !c.unbalanced) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(result.warning, c.unbalanced ? u"UNBAL" : u"") << int(c.a) << " " << int(c.b);
  }
  // Automatic balance: the start is not blocked, the host gets the ready button.
  header_.options = PreGameRoom::kAutoBalance;
  header_.teamCount = 2;
  // The sides add up to 20 and 60, far enough apart to be unbalanced whatever the rounding.
  const auto automatic = Judge({{0, 10, 0, ""}, {1, 10, 0, ""}, {5, 30, 0, ""}, {6, 30, 0, ""}});
  EXPECT_TRUE(automatic.unbalanced);
  EXPECT_FALSE(automatic.blocked);
  EXPECT_FALSE(automatic.startShown);
  EXPECT_TRUE(automatic.readyShown);
}

TEST_F(PreGameConditions, OverloadBlocksFirst) {
  input_.overloaded = true;
  // These levels are also unbalanced, so the warning shows that overload is reported ahead of
  // balance.
  const auto result = Judge({{0, 20, 0, ""}, {5, 34, 0, ""}});
  EXPECT_TRUE(result.blocked);
  EXPECT_EQ(result.warning, u"HEAVY");
  EXPECT_FALSE(result.startShown);
  // The guest's room is even at 20 to 20, so overload alone takes the ready button away.
  const auto guest = Judge({{0, 20, 0, ""}, {5, 20, 0, ""}}, false);
  EXPECT_FALSE(guest.readyShown);
}

// The hint starts with the verdict and adds one line per unmet condition: T1 for being outside the
// area, T2 for a player count other than two, T3 for a game type other than 1, and T4 for
// artifacts that are not allowed. Artifacts block the start only in the row where they are the
// sole unmet condition; with T3 also unmet, the start stays available.
TEST_F(PreGameConditions, TournamentListsEveryUnmetCondition) {
  input_.tournamentMatch = true;
  struct Case {
    bool area;
    int32_t gameType;
    int32_t artifacts;
    bool allowed;
    int32_t players;
    std::u16string caption;
    std::u16string hint;
    bool blocked;
  };
  const std::vector<Case> cases = {
      {true, 1, 0, false, 2, u"TV", u"TVH", false},
      {true, 1, 3, false, 2, u"TI", u"TIH\nT4", true},
      {true, 1, 3, true, 2, u"TV", u"TVH", false},
      {true, 2, 3, false, 2, u"TI", u"TIH\nT3\nT4", false},
      {false, 1, 0, false, 3, u"TI", u"TIH\nT1 Arena\nT2", false},
  };
  for (const auto& c : cases) {
    input_.inTournamentArea = c.area;
    input_.tournamentAreaTitle = u"Arena";
    input_.artifactCount = c.artifacts;
    input_.artifactsAllowed = c.allowed;
    header_.gameType = c.gameType;
    // Low levels keep the balance check out of the way.
    std::vector<JudgedPlayer> players = {{0, 3, 0, ""}, {5, 3, 0, ""}};
    if (c.players == 3) players.push_back({1, 3, 0, ""});
    const auto result = Judge(players);
    EXPECT_TRUE(result.tournamentShown);
    EXPECT_EQ(result.tournamentCaption, c.caption);
    EXPECT_EQ(result.tournamentHint, c.hint);
    EXPECT_EQ(result.blocked, c.blocked);
    EXPECT_EQ(result.startShown, !c.blocked);
    EXPECT_EQ(result.warning, c.blocked ? u"NOART" : u"");
  }
  input_.tournamentMatch = false;
  EXPECT_FALSE(Judge({{0, 5, 0, ""}, {5, 5, 0, ""}}).tournamentShown);
}

TEST_F(PreGameConditions, ClanFameBattle) {
  input_.ownClan = 100;
  std::vector<int16_t> listed;
  // Captures the list by reference, so filling `listed` later changes the answer without setting
  // the callback again. The list must stay alive while rooms are being judged.
  input_.inClanBattleList = [&listed](int16_t clan) {
    return std::find(listed.begin(), listed.end(), clan) != listed.end();
  };
  header_.teamCount = 2;
  struct Case {
    std::vector<JudgedPlayer> players;
    bool shown;
    std::u16string caption;
    std::u16string hint;
  };
  const std::vector<Case> cases = {
      {{{0, 5, 100, ""}, {1, 5, 100, ""}, {5, 5, 101, ""}, {6, 5, 101, ""}}, true, u"FV", u"FAME"},
      {{{0, 5, 100, ""}, {1, 5, 100, ""}, {2, 5, 100, ""}, {5, 5, 101, ""}, {6, 5, 101, ""}, {7, 5, 101, ""}},
       true,
       u"FV",
       u"FAME"},
      {{{0, 5, 100, ""}, {1, 5, 100, ""}, {5, 9, 101, ""}, {6, 7, 101, ""}}, true, u"FI", u"FAME\nCOND\nF2"},
      {{{0, 5, 100, ""}, {1, 5, 100, ""}, {5, 5, 101, ""}}, true, u"FI", u"FAME\nCOND\nF1"},
      {{{0, 5, 100, ""}, {1, 5, 99, ""}, {5, 15, 101, ""}, {6, 5, 101, ""}}, true, u"FI", u"FAME\nCOND\nF1"},
      {{{0, 5, 100, ""}, {1, 5, 100, ""}, {5, 5, 101, ""}, {6, 5, 0, ""}}, true, u"FI", u"FAME\nCOND\nF1"},
      // No foreign clan, or too few players: no sign.
      {{{0, 5, 100, ""}, {1, 5, 100, ""}, {5, 5, 100, ""}, {6, 5, 100, ""}}, false, u"", u""},
      {{{0, 5, 100, ""}, {5, 5, 101, ""}}, false, u"", u""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto result = Judge(cases[i].players);
    EXPECT_EQ(result.fameShown, cases[i].shown) << i;
    EXPECT_EQ(result.fameCaption, cases[i].caption) << i;
    EXPECT_EQ(result.fameHint, cases[i].hint) << i;
  }
  // The opponent listed in the clan-battle list: the sign needs another foreign clan to show.
  listed = {101};
  EXPECT_FALSE(Judge({{0, 5, 100, ""}, {1, 5, 100, ""}, {5, 5, 101, ""}, {6, 5, 101, ""}}).fameShown);
  // Clan 102 is foreign and not listed, so it brings the sign back. It also mixes the first side,
  // which makes the battle invalid with F1.
  const auto third = Judge({{0, 5, 100, ""}, {1, 5, 102, ""}, {5, 5, 101, ""}, {6, 5, 101, ""}});
  EXPECT_TRUE(third.fameShown);
  EXPECT_EQ(third.fameHint, u"FAME\nCOND\nF1");
  input_.ownClan = 0;
  // Uses clan 102 because 101 is still in the list; the missing sign is then due to the viewer
  // having no clan.
  EXPECT_FALSE(Judge({{0, 5, 100, ""}, {1, 5, 100, ""}, {5, 5, 102, ""}, {6, 5, 102, ""}}).fameShown);
}

TEST_F(PreGameConditions, ExtraExperiencePercentages) {
  struct Case {
    uint8_t level;
    float ratio;
    int32_t current;
    int32_t maximal;
  };
  // The maximum depends on the level alone and stops growing: levels 6 and 40 both give 300. The
  // current value is that maximum times the ratio, so 0.5 at level 6 gives 150.
  for (const auto& c : std::vector<Case>{{0, 1.0f, 0, 0},
                                         {1, 1.0f, 3, 3},
                                         {1, 0.0f, 0, 3},
                                         {6, 1.0f, 300, 300},
                                         {6, 0.5f, 150, 300},
                                         {40, 1.0f, 300, 300},
                                         {3, 1.0f, 18, 18}}) {
    // Starting from -1 shows that both outputs are written even when the result is 0, as for level
    // 0.
    int32_t current = -1;
    int32_t maximal = -1;
    PreGameExtraExpPercent(c.level, c.ratio, current, maximal);
    EXPECT_EQ(current, c.current) << int(c.level) << " " << c.ratio;
    EXPECT_EQ(maximal, c.maximal) << int(c.level) << " " << c.ratio;
  }
}

TEST_F(PreGameConditions, ExtraExperienceSignAndHintLines) {
  struct Case {
    float factor;
    int32_t fee;
    bool ability;
    bool shown;
    int32_t bonus;
    std::u16string hint;
  };
  // At level 6 the equipment maximum is 300 percent, the second number in the "EQ" lines below.
  input_.ownLevel = 6;
  // An equipment factor of 1.5 already gives the full percentage: 0.75 gives half of it, 150, and
  // 3.0 gives no more than 300. Each source that counts adds its line in the order ability,
  // equipment, artifacts, and one source is enough to show the sign. Negative amounts count as
  // none.
  const std::vector<Case> cases = {
      {0.0f, 0, false, false, 0, u""},
      {3.0f, 0, false, true, 0, u"EQ 300 300"},
      {0.75f, 0, false, true, 0, u"EQ 150 300"},
      {0.0f, 5000, false, true, 3000, u"ART 3000"},
      {0.0f, 9000, true, true, 6000, u"ABILITY\nART 6000"},
      {1.5f, 100, true, true, 100, u"ABILITY\nEQ 300 300\nART 100"},
      {-2.0f, -5, false, false, 0, u""},
  };
  for (const auto& c : cases) {
    input_.equipmentFactor = c.factor;
    input_.artifactFee = c.fee;
    input_.extraExpAbility = c.ability;
    const auto result = Judge({{0, 6, 0, ""}});
    EXPECT_EQ(result.extraShown, c.shown) << c.factor << " " << c.fee;
    EXPECT_EQ(result.artifactBonus, c.bonus) << c.factor << " " << c.fee;
    EXPECT_EQ(result.extraHint, c.hint) << c.factor << " " << c.fee;
  }
}

TEST_F(PreGameConditions, TurnTimeButtonsAndText) {
  struct Case {
    int16_t time;
    int16_t shown;
    bool add;
    bool dec;
    std::u16string text;
  };
  // The time is brought into 40 to 120 seconds before it is shown, so 300 reads as 02:00 and -5 as
  // 00:40. The button that would leave the range is disabled at each end.
  for (const auto& c : std::vector<Case>{{40, 40, true, false, u"00:40"},
                                         {60, 60, true, true, u"01:00"},
                                         {120, 120, false, true, u"02:00"},
                                         {300, 120, false, true, u"02:00"},
                                         {-5, 40, true, false, u"00:40"}}) {
    header_.turnTime = c.time;
    const auto result = Judge({{0, 5, 0, ""}});
    EXPECT_EQ(result.turnTime, c.shown) << c.time;
    EXPECT_EQ(result.timeAddEnabled, c.add) << c.time;
    EXPECT_EQ(result.timeDecEnabled, c.dec) << c.time;
    EXPECT_EQ(result.turnTimeText, c.text) << c.time;
  }
}

TEST_F(PreGameConditions, LevelButtonsFollowTheHostsLevel) {
  struct Case {
    uint8_t hostLevel;
    int8_t min;
    int8_t max;
    bool minDec, minAdd, maxDec, maxAdd;
    std::u16string text;
  };
  // The room holds the host at level 5 and a guest at level 8.
  const std::vector<Case> cases = {
      {1, 1, 2, false, true, false, false, u"1-2"},  {1, 1, 1, false, true, false, true, u"1"},
      {2, 2, 10, true, true, true, false, u"2-10"},  {2, 1, 10, false, true, true, false, u"1-10"},
      {3, 2, 50, false, true, true, false, u"2-50"}, {3, 3, 8, true, true, false, true, u"3-8"},
      {3, 5, 8, true, false, false, true, u"5-8"},
  };
  for (const auto& c : cases) {
    // Sets the level that the limits are taken from, separately from the level 5 on the host's
    // tag, so the seated levels stay the same in every row.
    input_.ownLevel = c.hostLevel;
    header_.levelMin = c.min;
    header_.levelMax = c.max;
    const auto result = Judge({{0, 5, 0, ""}, {5, 8, 0, ""}});
    const std::string what =
        std::to_string(c.hostLevel) + " " + std::to_string(c.min) + "-" + std::to_string(c.max);
    EXPECT_EQ(result.levelMinDecEnabled, c.minDec) << what;
    EXPECT_EQ(result.levelMinAddEnabled, c.minAdd) << what;
    EXPECT_EQ(result.levelMaxDecEnabled, c.maxDec) << what;
    EXPECT_EQ(result.levelMaxAddEnabled, c.maxAdd) << what;
    EXPECT_EQ(result.levelText, c.text) << what;
  }
}

TEST_F(PreGameConditions, BalanceControlsOnlyForTwoTeamsOfFour) {
  struct Case {
    int8_t teams;
    int32_t players;
    int8_t areaMax;
    bool shown;
  };
  header_.options = PreGameRoom::kAutoBalance;
  // Each refused row breaks one condition: three teams, three players, or an area for three. The
  // fourth row shows that an area limit of exactly four is enough.
  for (const auto& c : std::vector<Case>{
           {2, 4, 10, true}, {3, 4, 10, false}, {2, 3, 10, false}, {2, 4, 4, true}, {2, 4, 3, false}}) {
    header_.teamCount = c.teams;
    input_.areaMaxPlayers = c.areaMax;
    std::vector<JudgedPlayer> players;
    for (int32_t i = 0; i < c.players; ++i) players.push_back({i, 5, 0, ""});
    const auto result = Judge(players);
    EXPECT_EQ(result.balanceShown, c.shown) << int(c.teams) << " " << c.players << " " << int(c.areaMax);
    // Judging only reports that the automatic option should be cleared. `header_` keeps the flag,
    // so later rows still start with automatic balance on.
    EXPECT_EQ(result.clearAutoBalance, !c.shown);
    // Automatic in force: only the manual button is offered.
    EXPECT_EQ(result.manualEnabled, c.shown);
    EXPECT_EQ(result.autoEnabled, !c.shown);
  }
  header_.options = 0;
  header_.teamCount = 2;
  const auto manual = Judge({{0, 5, 0, ""}, {1, 5, 0, ""}, {5, 5, 0, ""}, {6, 5, 0, ""}});
  EXPECT_FALSE(manual.manualEnabled);
  EXPECT_TRUE(manual.autoEnabled);
  // The same room seen by a guest: only the host may switch to automatic balance.
  EXPECT_FALSE(Judge({{0, 5, 0, ""}, {1, 5, 0, ""}, {5, 5, 0, ""}, {6, 5, 0, ""}}, false).autoEnabled);
}

TEST(PreGameConditionsEdits, TurnTimeLevelsAndBalance) {
  GameParamsHeader header;
  header.turnTime = 100;
  EditPreGameTurnTime(header, true);
  EXPECT_EQ(header.turnTime, 120);
  // At the upper end a further increase changes nothing, and the decrease below does the same at
  // 40.
  EditPreGameTurnTime(header, true);
  EXPECT_EQ(header.turnTime, 120);
  header.turnTime = 40;
  EditPreGameTurnTime(header, false);
  EXPECT_EQ(header.turnTime, 40);

  struct Case {
    int8_t min, max;
    int64_t tag;
    int8_t host;
    int8_t wantMin, wantMax;
  };
  // The sign of the tag gives the direction and its size the limit: 1 for the minimum, 2 for the
  // maximum, 0 for neither. Both limits are then fitted to the host's level, so an edit can move
  // the one it did not aim at: lowering a maximum of 10 with a level 12 host gives 12, and raising
  // 50 with a level 20 host keeps 50 but lifts the minimum from 1 to 2.
  for (const auto& c : std::vector<Case>{{1, 2, 2, 1, 1, 2},
                                         {2, 10, -1, 5, 2, 10},
                                         {2, 10, -1, 2, 1, 10},
                                         {5, 10, 1, 5, 5, 10},
                                         {5, 10, -2, 12, 5, 12},
                                         {1, 50, 2, 20, 2, 50},
                                         {3, 10, 0, 3, 3, 10}}) {
    header.levelMin = c.min;
    header.levelMax = c.max;
    EditPreGameLevel(header, c.tag, c.host);
    EXPECT_EQ(header.levelMin, c.wantMin) << int(c.min) << "-" << int(c.max) << " " << c.tag;
    EXPECT_EQ(header.levelMax, c.wantMax) << int(c.min) << "-" << int(c.max) << " " << c.tag;
  }
  // Automatic balance is the single bit 0x8000. The two low bits are set beforehand to show that
  // switching it on and off leaves the other options alone.
  header.options = 0x0003;
  EditPreGameBalance(header, true);
  EXPECT_EQ(header.options, 0x8003);
  EditPreGameBalance(header, false);
  EXPECT_EQ(header.options, 0x0003);
}

}  // namespace
}  // namespace qlx::test
