/*
 * Checks the lobby's tournament page in two layers. The first group fills a Tournament by hand,
 * calls the rule functions directly and compares the texts and flags they return, with short texts
 * installed so that whole strings can be matched. The second group opens a lobby, changes the
 * tournament or the player, calls UpdateTournamentPanel and reads the widgets back. Its last tests
 * call the button handlers directly and look at the chat lines sent, the page opened or the screen
 * on top.
 */
#include "client/lobby/LobbyTournamentPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/lobby/LobbyClanHandlers.h"
#include "client/net/AccountInfo.h"
#include "client/net/WebSites.h"
#include "client/social/tournament/TourSettingsScreen.h"
#include "game/model/LocationArea.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"
#include "tests/client/lobby/LobbyPageFixture.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// The value counts steps of 100 ns from the start of 1601, so one hour is 36000000000.
constexpr int64_t kNoon = 134418096000000000;  // 15/12/2026 12:00:00

// Tests hold the result in a local variable to their end, since the short texts apply for that
// object's scope. Keys stand here without the leading "$hierarchy.", which is how an area title of
// "$hierarchy.Screen.Map.area1" finds "Grounds".
ScopedTokenLocalizer TourTexts() {
  return ScopedTokenLocalizer({{u"yes", u"Y"},
                               {u"no", u"N"},
                               {u"Screen.Map.area1", u"Grounds"},
                               {u"tournament.level", u"L"},
                               {u"tournament.location", u"A"},
                               {u"tournament.useart", u"Art"},
                               {u"tournament.useclanbonus", u"CB"},
                               {u"tournament.starttime", u"S"},
                               {u"tournament.roundduration", u"R"},
                               {u"tournament.prize1", u"P1"},
                               {u"tournament.prize2", u"P2"},
                               {u"tournament.prizeart", u"art %d-%d-%d"},
                               {u"tournament.info_registered", u"reg %d"},
                               {u"tournament.info_competitors", u"comp %d"},
                               {u"tournament.round", u"Rd"},
                               {u"tournament.info_matches", u"m %d / %d"},
                               {u"tournament.info_left", u"left"},
                               {u"tournament.info_opponent", u"opp"},
                               {u"tournament.info_opponentundef", u"undef"},
                               {u"tournament.battletime", u"bt"},
                               {u"tournament.info_timeundef", u"from %s"},
                               {u"tournament.place1", u"first"},
                               {u"tournament.place2", u"second"}});
}

IntrusivePtr<PlayerTag> Nick(const std::string& nick) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = nick;
  tag->level = 12;
  return tag;
}

TEST(LobbyTournamentPanelRules, TabShownFollowsStateAccountAndStanding) {
  // State bit 0x01 and account bit 0x02 are both required, and state bit 0x08 hides the tab even
  // from player flag 0x80. With state bit 0x40 the tab is shown just to a standing of 3 or to flag
  // 0x80; a standing of 2 or flags 0x48 are not enough.
  const struct {
    uint16_t state;
    uint8_t account;
    uint16_t flags;
    int8_t standing;
    bool shown;
  } cases[] = {
      {0x0001, 0x02, 0, 0, true},     {0x0005, 0x02, 0, 0, true},     {0x0009, 0x02, 0x80, 3, false},
      {0x0000, 0x02, 0x80, 3, false}, {0x0001, 0x01, 0x80, 3, false}, {0x0041, 0x02, 0, 0, false},
      {0x0041, 0x02, 0, 2, false},    {0x0041, 0x02, 0, 3, true},     {0x0041, 0x02, 0x80, 0, true},
      {0x0041, 0x02, 0x48, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TournamentTabShown(c.state, c.account, c.flags, c.standing), c.shown)
        << std::hex << c.state << " " << int{c.account} << " " << c.flags << " " << std::dec
        << int{c.standing};
  }
}

TEST(LobbyTournamentPanelRules, RulesTextGolden) {
  const ScopedTokenLocalizer texts = TourTexts();
  TournamentSettings settings;
  // Bit 0x0100 turns the Art line to yes and 0x0200 the CB line. The second half uses 0x0201, so
  // the two answers swap and a mixed-up bit would fail.
  settings.state = 0x0101;
  settings.levelMin = 20;
  settings.levelMax = 30;
  settings.startTime = kNoon;
  settings.roundHours = 10;
  // The first number is the money and the other three name the art. The second prize is left at
  // its defaults and must get no line.
  settings.prizes[0] = {5000, 1, 2, 3};
  // A null area is allowed: its line then carries the red text in place of a title.
  EXPECT_EQ(TournamentRulesText(settings, nullptr),
            u"L#{^220}#{!0xFFFFFF00}20 - 30\n"
            u"A#{^220}#{!0xFFFFFF00}#{!0xFFFF0000}<inappropriate area>\n"
            u"Art#{^220}#{!0xFFFFFF00}Y\n"
            u"CB#{^220}#{!0xFFFFFF00}N\n"
            u"S#{^220}#{!0xFFFFFF00}15/12/2026 12:00:00\n"
            u"R#{^220}#{!0xFFFFFF00}10\n\n"
            u"P1#{^110}#{!0xFF33FF33}5000#{ec} + art 1-2-3\n");

  // The settings object is reused from here on, so the start time and the 10 hours carry over into
  // the second text.
  LocationArea area;
  area.id = 1;
  area.title = u"$hierarchy.Screen.Map.area1";
  settings.state = 0x0201;
  settings.levelMin = 25;
  // Equal limits are written as one number, "25", not as a range.
  settings.levelMax = 25;
  // With 0 as its second number the prize has no art, so the two 9s are not printed. The prize
  // after it has no money, so its art stands without the " + ".
  settings.prizes[0] = {700, 0, 9, 9};
  settings.prizes[1] = {0, 4, 5, 6};
  EXPECT_EQ(TournamentRulesText(settings, &area),
            u"L#{^220}#{!0xFFFFFF00}25\n"
            u"A#{^220}#{!0xFFFFFF00}Grounds\n"
            u"Art#{^220}#{!0xFFFFFF00}N\n"
            u"CB#{^220}#{!0xFFFFFF00}Y\n"
            u"S#{^220}#{!0xFFFFFF00}15/12/2026 12:00:00\n"
            u"R#{^220}#{!0xFFFFFF00}10\n\n"
            u"P1#{^110}#{!0xFF33FF33}700#{ec}\n"
            u"P2#{^110}#{!0xFF33FF33}art 4-5-6\n");
}

TEST(LobbyTournamentPanelRules, StateTextLines) {
  const ScopedTokenLocalizer texts = TourTexts();
  // State bit 0x02 adds the competitor, round and match lines, and bit 0x04 takes them away again,
  // as the row with 0x0007 shows. A count of 0 drops its line: without registered players the text
  // starts at "comp", and without a match number it ends after the round.
  const struct {
    uint16_t state;
    int16_t registered;
    int16_t competitors;
    int8_t round;
    int16_t matchCount;
    int16_t matchNumber;
    std::u16string text;
  } cases[] = {
      {0x0001, 12, 0, -1, 0, 0, u"reg 12\n"},
      {0x0003, 12, 8, 2, 4, 3, u"reg 12\ncomp 8\nRd#{^220}#{!0xFFFFFF00}2\nm 4 / 3"},
      {0x0003, 0, 8, 1, 4, 0, u"comp 8\nRd#{^220}#{!0xFFFFFF00}1\n"},
      {0x0007, 12, 8, 2, 4, 3, u"reg 12\n"},
      {0x0001, 0, 0, 0, 0, 0, u""},
  };
  for (const auto& c : cases) {
    Tournament tournament;
    tournament.settings.state = c.state;
    tournament.winners.registeredCount = c.registered;
    tournament.winners.competitorCount = c.competitors;
    tournament.winners.currentRound = c.round;
    tournament.winners.matchCount = c.matchCount;
    tournament.winners.matchNumber = c.matchNumber;
    EXPECT_EQ(TournamentStateText(tournament), c.text) << static_cast<int32_t>(c.round);
  }
}

TEST(LobbyTournamentPanelRules, BattleTextByStanding) {
  const ScopedTokenLocalizer texts = TourTexts();
  // Standing 1 gives no text and standing 2 just "left", even with an opponent and a time set. A
  // battle time that is set replaces the one worked out from the slot. Mask 0x0C has two bits set
  // and gives the same 02:00 as 0x04, so the lowest set bit decides. Masks 0x00 and 0xFF yield no
  // time.
  const struct {
    int8_t state;
    bool opponent;
    uint8_t mask;
    int64_t battleTime;
    std::u16string text;
  } cases[] = {
      {1, true, 0x04, kNoon, u""},
      {2, true, 0x04, kNoon, u"left"},
      {3, false, 0xFF, 0, u""},
      {3, false, 0x00, 0, u"undef\n\n"},
      // Round 1 of 10 hours starts at 22:00; slot 3 lies five tenths in, at 03:00; an hour earlier.
      {3, false, 0x0C, 0, u"undef\n\nfrom 16/12/2026 02:00:00"},
      {3, false, 0x0C, kNoon, u"undef\n\nbt#{!0xFFFFFF00}15/12/2026 12:00:00"},
      {0, false, 0x04, 0, u"from 16/12/2026 02:00:00"},
  };
  for (const auto& c : cases) {
    Tournament tournament;
    tournament.settings.state = 0x0003;
    tournament.settings.startTime = kNoon;
    tournament.settings.roundHours = 10;
    tournament.standing.state = c.state;
    tournament.standing.round = 1;
    tournament.standing.timeMask = c.mask;
    tournament.standing.battleTime = c.battleTime;
    if (c.opponent) tournament.standing.opponent = Nick("Frank6");
    EXPECT_EQ(TournamentBattleText(tournament), c.text) << int{c.state} << " " << int{c.mask};
  }

  // The battle time is set here, so the expected text needs neither a start time nor the round's
  // hours.
  Tournament tournament;
  tournament.settings.state = 0x0003;
  tournament.standing.state = 3;
  tournament.standing.timeMask = 0x04;
  tournament.standing.battleTime = kNoon;
  tournament.standing.opponent = Nick("Frank6");
  const std::u16string opponent = TournamentBattleText(tournament);
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // prefix test.
  EXPECT_EQ(opponent.rfind(u"opp #{!0xFFFFFF00}", 0), 0u) << WideToUtf8(opponent);
  EXPECT_NE(opponent.find(u"Frank6"), std::u16string::npos);
  EXPECT_NE(opponent.find(u"\n\nbt#{!0xFFFFFF00}15/12/2026 12:00:00"), std::u16string::npos);
}

TEST(LobbyTournamentPanelRules, RoundTimesAtTheLimitsStopAtTheLimits) {
  const ScopedTokenLocalizer texts = TourTexts();
  // Adding round and slot hours to a start time at either end of int64_t would overflow, which is
  // undefined for signed numbers, so the sum has to stop at the limit.
  struct Case {
    const char* what;
    int64_t startTime;
    int8_t round;
    int8_t roundHours;
    std::u16string text;
  };
  // A time before 1601 shows no date; the last time shows 14/09/30828 02:48:05.
  const Case cases[] = {
      {"earliest start, last round, hours back", INT64_MIN + 1, 127, -128, u"undef\n\nfrom  00:00:00"},
      {"earliest start, first round, hours back", INT64_MIN + 1, 0, -128, u"undef\n\nfrom  00:00:00"},
      {"latest start, last round", INT64_MAX, 127, 127, u"undef\n\nfrom 14/09/30828 01:48:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tournament tournament;
    tournament.settings.state = 0x0003;
    tournament.settings.startTime = c.startTime;
    tournament.settings.roundHours = c.roundHours;
    tournament.standing.state = 3;
    tournament.standing.round = c.round;
    tournament.standing.timeMask = 0x0C;
    EXPECT_EQ(WideToUtf8(TournamentBattleText(tournament)), WideToUtf8(c.text));
  }
}

TEST(LobbyTournamentPanelRules, FinishedShowsTheWinnersWithNicks) {
  const ScopedTokenLocalizer texts = TourTexts();
  Tournament tournament;
  tournament.settings.state = 0x0007;
  // In a running tournament this standing would give "left"; once state bit 0x04 is set the
  // winners are listed instead.
  tournament.standing.state = 2;
  // Just the second place is filled, so the text must open with "second" and the empty first place
  // must leave no heading behind.
  tournament.winners.places[1] = Nick("Frank6");
  const std::u16string text = TournamentBattleText(tournament);
  EXPECT_EQ(text.rfind(u"#[@1]#[*0]second\n#[@1]#[*0]#{!0xFFFFFF00}", 0), 0u) << WideToUtf8(text);
  EXPECT_NE(text.find(u"Frank6"), std::u16string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), u"\n\n");
  EXPECT_EQ(text.find(u"first"), std::u16string::npos);
}

TEST(LobbyTournamentPanelRules, JoinStatusTakesTheFirstReason) {
  // The reasons are tested in the order finished, started, joined, level, locked, ticket,
  // champion. Most rows leave later reasons in force as well: 0x0033 with standing 3 and level 50
  // could fail on nearly all of them, yet reports started. Levels 20 and 30 both pass the level
  // test, so the limits are inclusive, and a champion count of 3 is still accepted while 4 is not.
  const struct {
    uint16_t state;
    int8_t standing;
    int32_t level;
    bool ticket;
    int32_t champion;
    uint16_t flags;
    std::u16string key;
    bool joinShown;
  } cases[] = {
      {0x0001, 0, 25, false, 0, 0, u"", true},
      {0x0007, 3, 50, false, 4, 0, u"$hierarchy.tournament.cantjoin_finished", false},
      {0x0033, 3, 50, false, 4, 0, u"$hierarchy.tournament.cantjoin_started", false},
      {0x0031, 3, 50, false, 4, 0, u"$hierarchy.tournament.cantjoin_joined", false},
      {0x0031, 0, 31, false, 4, 0, u"$hierarchy.tournament.cantjoin_level", false},
      {0x0031, 0, 19, false, 4, 0, u"$hierarchy.tournament.cantjoin_level", false},
      {0x0031, 0, 20, false, 4, 0, u"$hierarchy.tournament.cantjoin_locked", false},
      {0x0021, 0, 30, false, 4, 0, u"$hierarchy.tournament.cantjoin_ticket", false},
      {0x0021, 2, 30, true, 4, 0, u"$hierarchy.tournament.cantjoin_champion", false},
      {0x0021, 0, 30, true, 3, 0, u"", true},
      {0x0001, 0, 25, false, 0, 0x40, u"", false},
      {0x0001, 0, 25, false, 0, 0x08, u"", false},
      {0x0001, 0, 25, false, 0, 0x80, u"", true},
  };
  for (const auto& c : cases) {
    Tournament tournament;
    tournament.settings.state = c.state;
    tournament.settings.levelMin = 20;
    tournament.settings.levelMax = 30;
    tournament.standing.state = c.standing;
    const TournamentJoinState join = TournamentJoinFor(tournament, {c.flags, c.level, c.ticket, c.champion});
    EXPECT_EQ(join.statusKey, c.key) << std::hex << c.state << std::dec << " " << c.level;
    EXPECT_EQ(join.statusVisible, !c.key.empty()) << std::hex << c.state;
    EXPECT_EQ(join.canJoin, c.key.empty());
    // Checked apart from canJoin, since flags 0x40 and 0x08 hide the button from a player who has
    // no reason against joining.
    EXPECT_EQ(join.joinVisible, c.joinShown) << std::hex << c.state << " " << c.flags;
    EXPECT_FALSE(join.infoVisible);
  }
  // A single registered player is enough for the info button, even with default settings and no
  // viewer data.
  Tournament registered;
  registered.winners.registeredCount = 1;
  EXPECT_TRUE(TournamentJoinFor(registered, {}).infoVisible);
}

// The lobby with an activated account and an open tournament for levels 1 to 10 in area 1 that asks for
// a ticket, with 12 registered players.
class LobbyTournamentPanelPage : public LobbyPageFixture {
 protected:
  // The base has to be set up first, as it provides the client. The tournament is handed over
  // before the lobby opens, so the lobby is built with it in place.
  void SetUp() override {
    LobbyPageFixture::SetUp();
    Client().GetAccount().flags = 0x03;
    tournament = MakeIntrusive<Tournament>();
    tournament->settings.state = 0x0021;
    tournament->settings.areaId = 1;
    tournament->settings.levelMin = 1;
    tournament->settings.levelMax = 10;
    tournament->settings.startTime = kNoon;
    tournament->settings.prizes[0] = {5000, 1, 2, 3};
    tournament->winners.registeredCount = 12;
    Client().SetTournament(tournament);
    OpenLobby();
  }
  // An empty tournament takes this one's place in the client before the base is torn down, so the
  // test's data is not left behind there.
  void TearDown() override {
    Client().SetTournament(MakeIntrusive<Tournament>());
    LobbyPageFixture::TearDown();
  }

  // Shared with the client, so a test changes it in place and calls UpdateTournamentPanel to bring
  // the change to the page.
  IntrusivePtr<Tournament> tournament;
};

TEST_F(LobbyTournamentPanelPage, FillsThePageOfAShownTournament) {
  lobby->UpdateTournamentPanel();
  ASSERT_TRUE(Shown("tournamentbutton"));
  const std::u16string rules = CaptionOf("tour_rules");
  // The short texts are not installed in this group, so the captions hold the lobby's full
  // wording.
  EXPECT_NE(rules.find(u"Training Grounds\n"), std::u16string::npos) << WideToUtf8(rules);
  EXPECT_NE(rules.find(u"5000#{ec} + "), std::u16string::npos);
  EXPECT_NE(CaptionOf("tour_state").find(u"12"), std::u16string::npos);
  // No ticket in storage.
  EXPECT_TRUE(Shown("tour_joinstatus"));
  EXPECT_EQ(CaptionOf("tour_joinstatus"), u"You need a tournament ticket.");
  EXPECT_FALSE(Shown("tour_joinbutton"));
  EXPECT_TRUE(Shown("tour_getinfobutton"));

  // This counter is the champion count of the join rule. Dropping bit 0x20 from the state below
  // removes the ticket reason, which would otherwise be reported first and hide this one.
  player->awards.counters[2] = 4;
  tournament->settings.state = 0x0001;
  lobby->UpdateTournamentPanel();
  EXPECT_EQ(CaptionOf("tour_joinstatus"), u"Champions cannot take part again.");
  player->awards.counters[2] = 3;
  lobby->UpdateTournamentPanel();
  EXPECT_FALSE(Shown("tour_joinstatus"));
  EXPECT_TRUE(Shown("tour_joinbutton"));
}

TEST_F(LobbyTournamentPanelPage, AnUnknownAreaIsNamedInappropriate) {
  // No area has this number, so the text is built without an area, as with the null pointer in the
  // rules test.
  tournament->settings.areaId = 65535;
  lobby->UpdateTournamentPanel();
  EXPECT_NE(CaptionOf("tour_rules").find(u"#{!0xFFFF0000}<inappropriate area>\n"), std::u16string::npos);
}

TEST_F(LobbyTournamentPanelPage, AModeratorWhoCouldJoinSeesNeitherButtonNorStatus) {
  tournament->settings.state = 0x0001;
  // Flag 0x40 hides the button, but there is no reason to report either, so the status line stays
  // hidden too.
  player->flags = 0x40;
  lobby->UpdateTournamentPanel();
  ASSERT_TRUE(Shown("tournamentbutton"));
  EXPECT_FALSE(Shown("tour_joinbutton"));
  EXPECT_FALSE(Shown("tour_joinstatus"));
}

TEST_F(LobbyTournamentPanelPage, MembersOnlyTabAppearsOnRegistrationAndFallsBackWhenHidden) {
  // Bit 0x40 limits the tab to registered players, and the standing is still 0 here.
  tournament->settings.state = 0x0041;
  lobby->UpdateTournamentPanel();
  EXPECT_FALSE(Shown("tournamentbutton"));
  tournament->standing.state = 3;
  lobby->UpdateTournamentPanel();
  ASSERT_TRUE(Shown("tournamentbutton"));
  lobby->SelectTab(6);
  ASSERT_EQ(LobbyState::Instance().GetCurrentTab(), 6);
  // Bit 0x08 is added while tab 6 is the current one, so the update has to hide the tab and also
  // choose another.
  tournament->settings.state = 0x0049;
  const std::u16string before = CaptionOf("tour_rules");
  // The prize is changed after the caption was saved, so a rebuilt page would show 9999 and the
  // comparison at the end would fail.
  tournament->settings.prizes[0] = {9999, 0, 0, 0};
  lobby->UpdateTournamentPanel();
  EXPECT_FALSE(Shown("tournamentbutton"));
  EXPECT_EQ(LobbyState::Instance().GetCurrentTab(), 4);
  // Stopped: the page is not rebuilt.
  EXPECT_EQ(CaptionOf("tour_rules"), before);
}

TEST_F(LobbyTournamentPanelPage, JoinHidesTheButtonAndSendsTheOwnNick) {
  tournament->settings.state = 0x0001;
  lobby->UpdateTournamentPanel();
  ASSERT_TRUE(Shown("tour_joinbutton"));
  // Taken before the first click, so that just the lines said by the two handlers are compared.
  const size_t mark = Mark();
  OnTournamentJoinButton(Get("tour_joinbutton"), 0, 0);
  // The button goes at once, without waiting for an answer or another panel update.
  EXPECT_FALSE(Shown("tour_joinbutton"));
  AdvanceTime(1000);
  OnTournamentInfoButton(Get("tour_getinfobutton"), 0, 0);
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/jointournament Owner1"}, {"", u"/tournament"}}));
}

TEST_F(LobbyTournamentPanelPage, GuideOpensOnceWithinThreeSeconds) {
  // The guide's path is appended directly, so the site has to end with a slash.
  WebSites::Instance().shopSite = "https://guide.test/";
  // TMPDIR must be set for this test: getenv returns null otherwise, and a path cannot be built
  // from that.
  FakeOpener opener(std::filesystem::path(std::getenv("TMPDIR")));
  OnTournamentDescription(nullptr, 0, 0);
  EXPECT_EQ(opener.WaitForOpener(), "1\n[https://guide.test/guide/tournament/]\n");
  // Clears the recorded opening, so the next check sees new ones alone.
  opener.Forget();
  AdvanceTime(2999);
  OnTournamentDescription(nullptr, 0, 0);
  EXPECT_FALSE(opener.Opened());
  // Now exactly 3000 after the first opening, so the limit itself is enough. The refused click at
  // 2999 did not restart the wait; if it had, this one would be refused too.
  AdvanceTime(1);
  OnTournamentDescription(nullptr, 0, 0);
  EXPECT_EQ(opener.WaitForOpener(), "1\n[https://guide.test/guide/tournament/]\n");
}

TEST_F(LobbyTournamentPanelPage, SettingsOpenOnlyForAnAdministrator) {
  // Flags 0x40 and 0x08 together are not enough, so the lobby must stay the top screen; 0x80 alone
  // opens the settings.
  player->flags = 0x48;
  OnTournamentSettingsButton(nullptr, 0, 0);
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), lobby);
  player->flags = 0x80;
  OnTournamentSettingsButton(nullptr, 0, 0);
  EXPECT_EQ(GUIManager::Instance().GetTopScreen()->GetName(), TourSettingsScreen::kName);
}

}  // namespace
}  // namespace qlx::test
