/*
 * Checks the lobby's layout and rule functions as plain calls: window sizes, levels, flags and
 * masks go in, and the returned values are compared with fixed numbers. No screen or client is
 * opened, so a failure points at the rule itself. Positions are measured from the window's middle
 * with y growing downwards, so a 1280 x 1024 window runs from x -640 and y -512. The tests walk
 * tables of cases and stream inputs into the failure message, which is how a failing row is found.
 */
#include "client/lobby/LobbyRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "client/settings/UserConfigSettings.h"

namespace qlx::test::lobby_rules_test {
namespace {

using Visible = std::array<bool, kLobbyTabCount>;
using Texts = std::array<std::u16string, kLobbyTabCount>;

// Each entry carries its own index, so a caption or hint built from the wrong tab shows in the
// failure where it came from.
const Texts kIcons = {u"#{i0}", u"#{i1}", u"#{i2}", u"#{i3}", u"#{i4}",
                      u"#{i5}", u"#{i6}", u"#{i7}", u"#{i8}"};
const Texts kTitles = {u"T0", u"T1", u"T2", u"T3", u"T4", u"T5", u"T6", u"T7", u"T8"};

// A failure is reported at a line in this helper, not at the call, so a loop over positions does
// not tell by itself which entry was wrong.
void ExpectAt(const Vector3f& at, float x, float y, float z) {
  EXPECT_FLOAT_EQ(at.x, x);
  EXPECT_FLOAT_EQ(at.y, y);
  EXPECT_FLOAT_EQ(at.z, z);
}

TEST(LobbyRules, TabsSitInSlotsFromTheLeftEdgeWithTheCurrentOneWide) {
  // Tabs 1, 2, 4, 7 and 8 are shown. The hidden ones between them must leave no gap, because slots
  // are given to shown tabs only.
  const Visible visible = {false, true, true, false, true, false, false, true, true};
  const LobbyTabLayout layout =
      LayoutLobbyTabs(Vector2f(1280.0f, 1024.0f), -3.0f, visible, 1, kIcons, kTitles);
  EXPECT_EQ(layout.currentTab, 1);
  // Half the width is 640, so the first slot lies at -640 + 84 = -556. The wide current tab takes
  // 111 up to its neighbour, -556 + 111 = -445, and a narrow one takes 54: -391, -337, -283. The
  // shared y is -512 + 30 = -482.
  const struct {
    int32_t tab;
    float x;
  } placed[] = {{1, -556.0f}, {2, -445.0f}, {4, -391.0f}, {7, -337.0f}, {8, -283.0f}};
  for (const auto& p : placed)
    ExpectAt(layout.tabs[static_cast<size_t>(p.tab)].position, p.x, -482.0f, -3.0f);
  // The last tab is narrow, so the button comes 54 + 8 further on, -283 + 62 = -221, and 5 above
  // the tabs' y. Its depth is -1 although the tabs were given -3.
  ExpectAt(layout.marketButton, -221.0f, -487.0f, -1.0f);
  ExpectAt(layout.hline, -256.0f, -462.0f, -0.1f);
  // Icon and title only on the current tab, which is the one disabled; only its page shows.
  EXPECT_EQ(layout.tabs[1].caption, u"#{i1}T1");
  EXPECT_EQ(layout.tabs[2].caption, u"#{i2}");
  EXPECT_EQ(layout.tabs[8].caption, u"#{i8}");
  // An icon-only tab names itself in its hint; the current one shows its title.
  EXPECT_EQ(layout.tabs[1].hint, u"");
  EXPECT_EQ(layout.tabs[2].hint, u"T2");
  EXPECT_EQ(layout.tabs[8].hint, u"T8");
  // Hidden tabs are checked too: their buttons stay enabled and their pages are off, so index 1 is
  // the one exception on both counts.
  for (size_t i = 0; i < layout.tabs.size(); ++i) {
    EXPECT_EQ(layout.tabs[i].buttonEnabled, i != 1) << i;
    EXPECT_EQ(layout.tabs[i].pageVisible, i == 1) << i;
  }
}

TEST(LobbyRules, AHiddenOrMissingCurrentTabFallsToTheFirstVisible) {
  // Tab 4 is the lowest shown index, so a fallback must land there, while asking for 7 tells a
  // kept choice apart from a fallback.
  const Visible some = {false, false, false, false, true, false, false, true, true};
  const Visible none{};
  const struct {
    const Visible* visible;
    int32_t asked;
    int32_t expected;
  } cases[] = {
      {&some, -1, 4},  // none chosen yet
      {&some, 1, 4},   // hidden in this area
      {&some, 7, 7},   // visible: kept
      {&some, 42, 4},  // out of range
      {&none, 3, 3},   // nothing visible: the value is kept
      {&none, -1, -1},
  };
  for (const auto& c : cases) {
    const LobbyTabLayout layout =
        LayoutLobbyTabs(Vector2f(800.0f, 600.0f), 0.0f, *c.visible, c.asked, kIcons, kTitles);
    EXPECT_EQ(layout.currentTab, c.expected) << c.asked;
    // The pages follow the tab in the result, not the one asked for. With nothing visible and 3
    // asked, page 3 is still marked visible; with -1 no index matches, so no page is.
    for (size_t i = 0; i < layout.tabs.size(); ++i)
      EXPECT_EQ(layout.tabs[i].pageVisible, static_cast<int32_t>(i) == c.expected) << c.asked << " " << i;
  }
  // With one visible tab the market button sits right after the first slot.
  const Visible one = {false, false, false, false, true, false, false, false, false};
  // The only tab is also the wide one: it sits at -400 + 84 = -316 and the market button at -316 +
  // 111 + 8 = -197.
  const LobbyTabLayout single = LayoutLobbyTabs(Vector2f(800.0f, 600.0f), 0.0f, one, 4, kIcons, kTitles);
  ExpectAt(single.tabs[4].position, -316.0f, -270.0f, 0.0f);
  ExpectAt(single.marketButton, -197.0f, -275.0f, -1.0f);
}

TEST(LobbyRules, AClanTabsHintIsItsNameWithoutTheLeadingBlanks) {
  Texts titles = kTitles;
  // Tab 0 is the current one below, so tab 5 shows only its icon and takes its hint from this
  // title. Were 5 current, its hint would be empty and the blanks would go unchecked.
  titles[5] = u"  Own";
  const Visible visible = {true, false, false, false, false, true, false, false, false};
  const LobbyTabLayout layout = LayoutLobbyTabs(Vector2f(800.0f, 600.0f), 0.0f, visible, 0, kIcons, titles);
  EXPECT_EQ(layout.tabs[5].hint, u"Own");
}

TEST(LobbyRules, GridsFollowTheWindowSize) {
  // From 600 to 1024 high the player list gains 25 rows, about one for every 17 pixels. The game
  // list gains 12 over the same step, about half, as the chat takes the room below it.
  const struct {
    float width;
    float height;
    int32_t playerRows;
    int32_t gameRows;
  } cases[] = {{800.0f, 600.0f, 26, 14},
               {1280.0f, 1024.0f, 51, 26},
               {1920.0f, 1080.0f, 55, 28},
               {1024.0f, 768.0f, 36, 19}};
  for (const auto& c : cases) {
    const Vector2f size(c.width, c.height);
    EXPECT_EQ(PlayerListGeometry(size).rows, c.playerRows) << c.height;
    EXPECT_EQ(GameListGeometry(size).rows, c.gameRows) << c.height;
  }
  const LobbyGridGeometry players = PlayerListGeometry(Vector2f(1280.0f, 1024.0f));
  EXPECT_FLOAT_EQ(players.cellWidth, 180.0f);
  ExpectAt(players.position, -30.0f, 0.0f, -1.0f);

  const LobbyGridGeometry rank = RankGridGeometry(Vector2f(1280.0f, 1024.0f));
  EXPECT_FLOAT_EQ(rank.cellWidth, 960.0f);
  EXPECT_FLOAT_EQ(rank.height, 457.0f);
  EXPECT_EQ(rank.rows, 27);
  ExpectAt(rank.position, -99.0f, -171.5f, -1.0f);

  // The cell is 1280 - 290 = 990 wide; the chat messages and the location map below are also 290
  // narrower than the window.
  const LobbyGridGeometry games = GameListGeometry(Vector2f(1280.0f, 1024.0f));
  EXPECT_FLOAT_EQ(games.cellWidth, 990.0f);
  ExpectAt(games.position, -125.0f, -185.5f, -1.0f);
}

TEST(LobbyRules, TheChatFillsTheRoomBelowTheGameListAtEveryWindowSize) {
  // Widths depend on the window's width alone: messages are 290 narrower and the input 470, so
  // 1920 gives 1630 and 1450. The message height is half the window less 80 and 76: at 1080 that
  // is 540 - 156 = 384.
  const struct {
    float width;
    float height;
    float messagesWidth;
    float messagesHeight;
    float inputWidth;
  } cases[] = {{1024.0f, 600.0f, 734.0f, 144.0f, 554.0f},
               {1024.0f, 768.0f, 734.0f, 228.0f, 554.0f},
               {1920.0f, 1080.0f, 1630.0f, 384.0f, 1450.0f},
               {2560.0f, 1600.0f, 2270.0f, 644.0f, 2090.0f}};
  for (const auto& c : cases) {
    const LobbyChatGeometry chat = ChatGeometry(Vector2f(c.width, c.height));
    EXPECT_FLOAT_EQ(chat.messages.x, c.messagesWidth) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(chat.messages.y, c.messagesHeight) << c.width << "x" << c.height;
    // From 80 below the middle to 76 above the bottom: the horizontal bar (2 + 16) ends 58 above it,
    // clear of the input row's buttons (46 above it).
    EXPECT_FLOAT_EQ(chat.messagesLift, 10.0f) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(chat.inputWidth, c.inputWidth) << c.width << "x" << c.height;
  }
}

TEST(LobbyRules, TheLocationMapTakesTheGameListsRoomAboveTheChat) {
  // The height is half the window's less 6, so 768 gives 384 - 6 = 378.
  const struct {
    float width;
    float height;
    float mapWidth;
    float mapHeight;
  } cases[] = {{1024.0f, 600.0f, 734.0f, 294.0f},
               {1366.0f, 768.0f, 1076.0f, 378.0f},
               {2560.0f, 1600.0f, 2270.0f, 794.0f}};
  for (const auto& c : cases) {
    const Vector2f map = LocationMapSize(Vector2f(c.width, c.height));
    EXPECT_FLOAT_EQ(map.x, c.mapWidth) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(map.y, c.mapHeight) << c.width << "x" << c.height;
  }
}

TEST(LobbyRules, APageSpreadsOnlyOverMoreRoomThanTheDefaultWindowGives) {
  // The expected factors grow evenly from 1 at 1024 x 768: by (width - 1024) / 802 across and
  // (height - 768) / 780 down. For 1920 x 1080 that is 1 + 896 / 802 = 2.117207 and 1 + 312 / 780
  // = 1.4. At 600 high the sum would fall below 1, and the factor is held at 1.
  const struct {
    float width;
    float height;
    float x;
    float y;
  } cases[] = {
      {1024.0f, 768.0f, 1.0f, 1.0f},
      // Less room below the tabs than at 768: the layout stands as it is.
      {1024.0f, 600.0f, 1.0f, 1.0f},
      {1366.0f, 768.0f, 1.426434f, 1.0f},
      {1920.0f, 1080.0f, 2.117207f, 1.4f},
      {2560.0f, 1600.0f, 2.915212f, 2.066667f},
  };
  for (const auto& c : cases) {
    const LobbyPageSpread spread = PageSpreadFor(Vector2f(c.width, c.height));
    // The table's factors are rounded to six decimals, hence a tolerance in place of float
    // equality.
    EXPECT_NEAR(spread.x, c.x, 1e-5f) << c.width << "x" << c.height;
    EXPECT_NEAR(spread.y, c.y, 1e-5f) << c.width << "x" << c.height;
  }
}

TEST(LobbyRules, ASpreadPageKeepsItsPlaceUpTo768AndMovesUpOnlyInTallerWindows) {
  // Across, the distance from the left edge is scaled and rounded: at 1920 wide, 502 x 2.117207
  // gives 1063, and 1063 - 960 = 103. Down, the scaling starts 50 below the window's top and uses
  // the y at 768: 384 - 148.88 - 50 = 185.12, times 1.4 is 259.17, plus 50 rounds to 309, and 309
  // - 540 = -231.
  const struct {
    float width;
    float height;
    Vector2f layout;
    // Base for windows taller than 768 only: the 600 high row passes -148.88 here and still
    // expects the layout's own -101.
    float yAt768;
    Vector2f centre;
  } cases[] = {
      // The units page: 502 from the left edge, 70 below 0.57 of the half height above the middle.
      {1024.0f, 768.0f, Vector2f(-10.0f, -148.88f), -148.88f, Vector2f(-10.0f, -148.88f)},
      {1024.0f, 600.0f, Vector2f(-10.0f, -101.0f), -148.88f, Vector2f(-10.0f, -101.0f)},
      {1366.0f, 768.0f, Vector2f(-181.0f, -148.88f), -148.88f, Vector2f(33.0f, -148.88f)},
      {1920.0f, 1080.0f, Vector2f(-458.0f, -237.8f), -148.88f, Vector2f(103.0f, -231.0f)},
      {2560.0f, 1600.0f, Vector2f(-778.0f, -386.0f), -148.88f, Vector2f(183.0f, -367.0f)},
      // The clan page, 28 above the middle at every size the layout knows.
      {2560.0f, 1600.0f, Vector2f(-778.0f, -28.0f), -28.0f, Vector2f(183.0f, -118.0f)},
  };
  for (const auto& c : cases) {
    const Vector2f centre = SpreadPageCentre(Vector2f(c.width, c.height), c.layout, c.yAt768);
    EXPECT_FLOAT_EQ(centre.x, c.centre.x) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(centre.y, c.centre.y) << c.width << "x" << c.height;
  }
}

TEST(LobbyRules, TheNewGameFormIsValidatedForThePlayersLevel) {
  // The turn time is held between limits the rows show as 40 and 120: 200 is cut to 120, 20 is
  // raised to 40, and 60 passes unchanged.
  const struct {
    int16_t timeout;
    int8_t levelMin;
    int8_t levelMax;
    int32_t playerLevel;
    int16_t turnTime;
    int8_t min;
    int8_t max;
  } cases[] = {
      {200, 60, 0, 0, 120, 1, 1},    // clamped: min 50, max 1, then min reset below max
      {200, 60, 0, 10, 120, 2, 10},  // and widened to the player's level
      {60, 1, 30, 1, 60, 1, 2},      // a level-1 player plays up to level 2
      {20, 5, 9, 7, 40, 5, 9},       // the player's level inside the range: kept
  };
  for (const auto& c : cases) {
    UserConfigSettings settings;
    settings.timeout = c.timeout;
    settings.levelMin = c.levelMin;
    settings.levelMax = c.levelMax;
    const GameParamsHeader form = NewGameFormFrom(settings, c.playerLevel);
    EXPECT_EQ(form.turnTime, c.turnTime) << c.timeout;
    EXPECT_EQ(form.levelMin, c.min) << c.playerLevel;
    EXPECT_EQ(form.levelMax, c.max) << c.playerLevel;
  }
  UserConfigSettings settings;
  settings.gameType = 7;
  // The literal is split after \x9f because a hex escape swallows every hex digit that follows,
  // and the next letter, e, is one. The bytes are UTF-8 and the form holds UTF-16, so the pair C3
  // 9F must come out as the single unit 00DF.
  settings.gameTitle =
      "Stra\xc3\x9f"
      "enkampf \xd0\x91\xd0\xbe\xd0\xb9";
  GameParamsHeader form = NewGameFormFrom(settings, 3);
  EXPECT_EQ(form.text, u"Stra\u00DFenkampf \u0411\u043E\u0439");
  EXPECT_EQ(form.gameType, 3);
  // 50 letters are cut to 40. They take one byte each, so this does not tell whether the limit
  // counts bytes or characters.
  settings.gameTitle = std::string(50, 'x');
  form = NewGameFormFrom(settings, 3);
  EXPECT_EQ(form.text, std::u16string(40, u'x'));
}

TEST(LobbyRules, PopupsOpenOneAtATimeInTheirOrder) {
  // All three popups are due at once here: a prize is pending, the level went from 5 to 6, and the
  // tournament state is 3 with no time chosen. The cases take reasons away one after another, so
  // each result shows which popup is next in line.
  LobbyPopupState base;
  base.previousLevel = 5;
  base.hasPlayer = true;
  base.playerLevel = 6;
  base.lobbyOnTop = true;
  base.prizePending = true;
  base.tournamentState = 3;
  const struct {
    const char* what;
    void (*change)(LobbyPopupState&);
    LobbyPopup expected;
  } cases[] = {
      {"prize first", [](LobbyPopupState&) {}, LobbyPopup::kReward},
      {"then the level-up", [](LobbyPopupState& s) { s.prizePending = false; }, LobbyPopup::kLevelup},
      {"then the times",
       [](LobbyPopupState& s) {
         s.prizePending = false;
         s.previousLevel = 6;
       },
       LobbyPopup::kTourTime},
      {"times already chosen",
       [](LobbyPopupState& s) {
         s.prizePending = false;
         s.previousLevel = 6;
         s.tournamentTimeMask = 0x07;
       },
       LobbyPopup::kNone},
      {"not taking part",
       [](LobbyPopupState& s) {
         s.prizePending = false;
         s.previousLevel = 6;
         s.tournamentState = 2;
       },
       LobbyPopup::kNone},
      {"before the first player record", [](LobbyPopupState& s) { s.previousLevel = 0; }, LobbyPopup::kNone},
      {"no own player", [](LobbyPopupState& s) { s.hasPlayer = false; }, LobbyPopup::kNone},
      {"another screen on top", [](LobbyPopupState& s) { s.lobbyOnTop = false; }, LobbyPopup::kNone},
  };
  for (const auto& c : cases) {
    // Each case changes its own copy, so no change reaches the next row. The last three rows leave
    // the prize pending, and their kNone shows that those conditions are tested ahead of every
    // popup.
    LobbyPopupState state = base;
    c.change(state);
    EXPECT_EQ(ChooseLobbyPopup(state), c.expected) << c.what;
  }
}

TEST(LobbyRules, PlayerListsAreRebuiltWhenForcedOrDirtyAfterTheGap) {
  using Lists = std::array<bool, kPlayerListCount>;
  // The gap is 2500 and has to be exceeded: list 0, rebuilt at 1000, waits at 3500 and goes at
  // 3501. List 3 was rebuilt at 5000, so it stays put until 7501.
  const std::array<int64_t, kPlayerListCount> last = {1000, 1000, 0, 5000};
  const struct {
    bool force;
    Lists dirty;
    int64_t now;
    Lists expected;
  } cases[] = {
      {false, {true, false, true, true}, 3500, {false, false, true, false}},  // 2500 after list 0: not yet
      {false, {true, false, true, true}, 3501, {true, false, true, false}},
      {false, {false, false, false, false}, 100000, {false, false, false, false}},
      {true, {false, false, false, false}, 1001, {true, true, true, true}},  // force ignores the gap
      {false, {true, true, true, true}, 7501, {true, true, true, true}},
  };
  // The forced row runs at 1001, before list 3's own last time, and still expects all four lists
  // although none is dirty.
  for (const auto& c : cases)
    EXPECT_EQ(PlayerListsToRebuild(c.force, c.dirty, last, c.now), c.expected) << c.now;
}

TEST(LobbyRules, TabVisibilityFollowsTheTutorialTheLevelAndTheArea) {
  // Tabs 3 and 6 are off in this layout and stay off in every row: the rule takes tabs away but
  // does not add one.
  const Visible layout = {true, true, true, false, true, true, false, true, true};
  // At tutorial 0 just tabs 0, 4 and 5 remain. From 1 on tab 0 goes and 1, 2 and 8 appear, while
  // tab 7 also waits for level 3.
  const struct {
    int32_t tutorial;
    int32_t level;
    Visible expected;
  } cases[] = {
      {0, 2, {true, false, false, false, true, true, false, false, false}},
      {1, 2, {false, true, true, false, true, true, false, false, true}},
      {1, 3, {false, true, true, false, true, true, false, true, true}},
      {4, 50, {false, true, true, false, true, true, false, true, true}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TabVisibility(layout, c.tutorial, c.level), c.expected) << c.tutorial << c.level;

  // The outer parentheses keep the commas within the braces from splitting the macro's arguments.
  // When the second argument is true, the third tab alone is shown, whatever the first argument
  // says.
  EXPECT_EQ(AreaTabVisibility(1, false), (AreaTabs{true, true, false}));
  EXPECT_EQ(AreaTabVisibility(1, true), (AreaTabs{false, false, true}));
  EXPECT_EQ(AreaTabVisibility(0, false), (AreaTabs{false, false, false}));
  EXPECT_EQ(AreaTabVisibility(0, true), (AreaTabs{false, false, true}));
}

TEST(LobbyRules, TheMarketAndClanButtonsFollowFlagsAndLevel) {
  // Account bit 0x02 is required, and player bit 0x1000 bars the button at any level. Bit 0x80
  // replaces the comparison with the required level, the 3 passed below, but it does not lift the
  // bar: 0x1080 at level 9 stays hidden.
  const struct {
    uint8_t account;
    uint16_t player;
    int32_t level;
    bool shown;
  } cases[] = {
      {0x02, 0x0000, 3, true},   // the market's level reached
      {0x02, 0x0000, 2, false},  // below it
      {0x02, 0x0080, 1, true},   // the privilege skips the level
      {0x02, 0x1080, 9, false},  // barred
      {0x01, 0x0080, 9, false},  // the account may not trade
      {0x03, 0x1000, 9, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShowsMarketButton(c.account, c.player, c.level, 3), c.shown)
        << int{c.account} << " " << c.player;

  // The two result flags are independent. The first needs a 0 as first argument and at least level
  // 5, so 12 turns it off even at level 9; the second follows the last argument alone.
  EXPECT_EQ(CreateClanButtonFor(0, 5, 1), (CreateClanButtonState{true, true}));
  EXPECT_EQ(CreateClanButtonFor(0, 5, 0), (CreateClanButtonState{true, false}));
  EXPECT_EQ(CreateClanButtonFor(0, 4, 1), (CreateClanButtonState{false, true}));
  EXPECT_EQ(CreateClanButtonFor(12, 9, 1), (CreateClanButtonState{false, true}));
}

}  // namespace
}  // namespace qlx::test::lobby_rules_test
