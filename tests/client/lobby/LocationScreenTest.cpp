/*
 * Drives the lobby screen through Google Test and checks what it shows, records and leaves behind
 * in shared state. A test first prepares the player, settings and window size in the singletons,
 * then pushes a lobby and lets frames run through script and clock, and finally reads the screen
 * or those singletons. That order matters, because the first refresh already reads the state.
 * Recording subclasses stand in where a test cares which updates or popups the lobby asked for and
 * in what order, rather than what they draw. Most state outlives a single lobby, so tests that
 * build several pop the old one first.
 */
#include "client/lobby/LocationScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/gui/MusicSwitcher.h"
#include "client/lobby/LobbyPopups.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LobbyTabHandlers.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/SwitchToLocationScreen.h"
#include "client/net/AccountInfo.h"
#include "client/net/GameClient.h"
#include "client/net/PrizeNotifyQueue.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/system/Config.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/scene/ReferenceSize.h"
#include "game/model/GameSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"
#include "game/model/PrizeNotify.h"
#include "game/model/Tournament.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::location_screen_test {
namespace {

// The lobby with its panel updates recorded (each still forwards to the real panel).
class RecordingLobby : public LocationScreen {
 public:
  using LocationScreen::LocationScreen;

  // Recorded and then run for real, so a test can check both the call and the resulting button
  // visibility, as the area tests do.
  void LayoutTabs() override {
    calls.emplace_back("LayoutTabs");
    LocationScreen::LayoutTabs();
  }
  // This override and the four below only record: the base versions do not run, so player lists,
  // the online count, the outpost panel and the icons are not updated through these calls. The
  // list number goes into the entry, so order and duplicates show up in a plain vector comparison.
  void BuildPlayerList(int32_t list) override {
    calls.push_back("BuildPlayerList(" + std::to_string(list) + ")");
  }
  void UpdateOnlineCount() override { calls.emplace_back("UpdateOnlineCount"); }
  void UpdatePlayerListTabs() override { calls.emplace_back("UpdatePlayerListTabs"); }
  void UpdateBlockpostPanel() override { calls.emplace_back("UpdateBlockpostPanel"); }
  void UpdateGameTypeIcons() override { calls.emplace_back("UpdateGameTypeIcons"); }

  // Grows for the lobby's whole life. Tests clear it before the step they examine, otherwise the
  // entries from the first refresh would be compared too.
  std::vector<std::string> calls;
};

// A screen of a name, standing for a popup the lobby pushed.
class NamedScreen : public GUIScreen {
 public:
  // The name is all it needs: the screen is built without a layout and can be looked up by name or
  // simply lie on top of the lobby.
  explicit NamedScreen(const std::string& name) { SetName(name); }
};

// Records which popup the lobby asked for and pushes a screen of its name, as the real popups do.
class RecordingPopups : public LobbyPopups {
 public:
  // Keeps a reference to the test's vector, not a copy, so the vector must outlive each call made
  // through this object. The lobby owns the object after SetPopups, and the test reads the results
  // from its own vector.
  explicit RecordingPopups(std::vector<std::string>& opened) : opened_(opened) {}
  void OpenReward(const IntrusivePtr<PrizeNotify>& prize) override {
    // A null prize is logged as -1, so such a call would show up in the comparison instead of
    // crashing the test.
    Open("RewardScreen(" + std::to_string(prize ? prize->awardId : -1) + ")", "RewardScreen");
  }
  void OpenLevelup() override {
    // The previous level is read at the moment of the call. An entry of LevelupScreen(3) therefore
    // proves that the lobby had not yet moved the stored level on to 4.
    Open("LevelupScreen(" + std::to_string(GameClient::Instance().GetPreviousLevel()) + ")", "LevelupScreen");
  }
  void OpenTourTime() override { Open("TourTimeScreen", "TourTimeScreen"); }

 private:
  void Open(const std::string& call, const std::string& name) {
    opened_.push_back(call);
    // The pushed screen covers the lobby, which is what holds back the next popup until the test
    // pops this one. Without the push, the one-at-a-time rule could not be observed.
    GUIManager::Instance().PushScreen(MakeIntrusive<NamedScreen>(name), 0, true);
  }
  std::vector<std::string>& opened_;
};

// Common ground for the tests: a signed-in player of level 3 past the tutorial, a fresh lobby
// state and a fake battle. Tests wanting another player call SignedIn again before they push a
// lobby.
class LocationScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the steps below and the tests build on what it prepares.
    PopupFixture::SetUp();
    // The selected tab is kept in this singleton and read by the next lobby, so a tab left by an
    // earlier test would change which page opens.
    LobbyState::ResetForTest();
    battle = FakeBattle::Install();
    SignedIn(3, 1);
    // The tabs' help was read: a hint popup would hold the game clock these tests count on.
    for (bool& shown : UserConfig::Instance().GetSettings().screenDescriptions) shown = true;
  }

  // The own player in area 1 at the level with the tutorial counter; the account may trade.
  static IntrusivePtr<Player> SignedIn(int16_t level, int16_t tutorial) {
    // Each call installs a new player and resets the account flags, so table-driven tests start
    // every case from the same record. The returned player is the one tests go on to edit, for
    // example its flags or clan, before pushing the lobby.
    GameClient& client = GameClient::Instance();
    client.SetState(GameClient::kPlayerReceived);
    client.GetAccount().flags = 0x03;
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = 77;
    player->level = level;
    player->area = 1;
    player->counters[2] = tutorial;
    // Played before: the first lobby frame opens no welcome.
    player->statistics[8] = 120;
    client.SetPlayer(player);
    return player;
  }

  // Builds the screen, pushes it, forces a refresh and lets the script idle, so the caller gets a
  // lobby that is already set up. Whatever the first refresh should see must be set before this
  // call. The type parameter lets a test use RecordingLobby with the same steps.
  template <typename T = LocationScreen>
  IntrusivePtr<T> PushLobby(const std::string& layout = LocationScreen::kLayout) {
    auto lobby = MakeIntrusive<T>(layout);
    GUIManager::Instance().PushScreen(lobby, 0, true);
    // Forced, so the player lists are built now whatever their change marks or the time gap say.
    lobby->Refresh(true);
    script->Idle();
    return lobby;
  }

  // Gives null both for a screen without a root, as when its layout did not load, and for a name
  // that is not found.
  static IntrusivePtr<GUIComponent> Part(const GUIScreen& screen, const std::string& name) {
    return screen.GetRoot() ? screen.GetRoot()->FindComponent(name, true) : nullptr;
  }
  // The name must exist in the loaded layout, since the part is used without a null check.
  static bool Shown(const GUIScreen& screen, const std::string& name) {
    return Part(screen, name)->IsVisible();
  }

  // Installed anew in SetUp. Its list of calls lets the switch test see when the battle was closed
  // and reset.
  std::shared_ptr<FakeBattle> battle;
};

TEST_F(LocationScreenTest, TheLayoutHoldsEveryComponentTheScreenLooksUp) {
  const IntrusivePtr<LocationScreen> lobby = PushLobby();
  ASSERT_TRUE(lobby->IsLoaded());
  // Lookups by name that fail only leave a warning, so counting warnings covers all components at
  // once, including those no test touches by name.
  EXPECT_EQ(WarningsWith("component not found"), 0);
  EXPECT_EQ(WarningsWith("cannot set handler"), 0);
  EXPECT_EQ(FindLocationScreen(), lobby);
  EXPECT_TRUE(lobby->IsFirstFrameDone());

  // The grids made in code, named for the driver, sized for the 800 × 600 window.
  for (int32_t i = 0; i < 4; ++i) {
    const IntrusivePtr<GUIGrid>& grid = lobby->GetPlayerListGrid(i);
    ASSERT_TRUE(grid) << i;
    EXPECT_EQ(grid->GetName(), "playerlist" + std::to_string(i));
    EXPECT_EQ(grid->GetRowCount(), 26);
    EXPECT_EQ(grid->GetCellWidth(), 180.0f);
    EXPECT_EQ(grid->GetSelectorColor(), 0xFF34465Cu);
    EXPECT_TRUE(grid->GetRoot()->IsDescendantOf(Part(*lobby, "playerlistroot").get()));
  }
  ASSERT_TRUE(lobby->GetGameListGrid());
  EXPECT_EQ(lobby->GetGameListGrid()->GetName(), "gamelist");
  EXPECT_EQ(lobby->GetGameListGrid()->GetRowCount(), 14);
  EXPECT_EQ(lobby->GetGameListGrid()->GetCellWidth(), 510.0f);
  ASSERT_TRUE(lobby->GetOutpostClanGrid());
  EXPECT_EQ(lobby->GetOutpostClanGrid()->GetName(), "bpclangrid");
  EXPECT_EQ(lobby->GetOutpostClanGrid()->GetRowCount(), 10);
  for (int32_t kind = 0; kind < 2; ++kind) {
    for (int32_t i = 0; i < 6; ++i) {
      const IntrusivePtr<GUIGrid>& grid = lobby->GetRankGrid(kind, i);
      // Eleven tables exist in all: six of kind 0 and five of kind 1. The slot at kind 1, index 5
      // must stay null, so the loop checks that and skips the rest.
      if (kind == 1 && i == 5) {
        EXPECT_FALSE(grid);  // the players' kind has five tables
        continue;
      }
      ASSERT_TRUE(grid) << kind << " " << i;
      EXPECT_EQ(grid->GetName(), "rankgrid" + std::to_string(kind) + "_" + std::to_string(i));
      EXPECT_EQ(grid->GetRowCount(), 14);
      EXPECT_EQ(grid->GetTag(), i);
    }
  }
  for (int32_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(lobby->GetRankSubTab(i));
    EXPECT_EQ(lobby->GetRankSubTab(i)->GetName(), "ranksubtab" + std::to_string(i));
    EXPECT_EQ(lobby->GetRankSubTab(i)->GetTag(), i);
  }
  // The icons show the game types the own area offers.
  std::set<int64_t> offered;
  // If there is no current area the set stays empty, and the loop below then expects all four
  // icons to be hidden.
  if (const IntrusivePtr<LocationArea>& area = GameClient::Instance().GetCurrentArea())
    area->CollectGameTypes(offered);
  for (int32_t t = 0; t < 4; ++t) {
    const IntrusivePtr<GUIComponent>& icon = lobby->GetGameTypeIcon(t);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->GetName(), "gametypeicon" + std::to_string(t));
    EXPECT_EQ(icon->IsVisible(), offered.count(t) != 0) << t;
    // An assertion rather than an expectation, because the next check indexes child 1, the one
    // with the caption.
    ASSERT_EQ(icon->GetChildren().size(), 2u);
    EXPECT_EQ(icon->GetChildren()[1]->GetCaption(),
              u"$hierarchy.Screen.NewGame.GameType" + std::u16string(1, u'0' + t));
  }
  // The power buttons carry 1 to 5; the shop button is always there.
  EXPECT_EQ(Part(*lobby, "clanpowerbtn0")->GetTag(), 1);
  EXPECT_EQ(Part(*lobby, "clanpowerbtn4")->GetTag(), 5);
  EXPECT_TRUE(Shown(*lobby, "shopbutton"));
  // The chat panel is the lobby's.
  EXPECT_EQ(GameClient::Instance().GetMessageManager().GetLog(), lobby->GetMessageList());
}

// Stored values outside the allowed range must not reach the form. For a player of level 10, a
// turn time of 200 becomes 120 and the level limits 60 and 0 become 2 and 10.
TEST_F(LocationScreenTest, TheNewGameFormComesFromTheStoredSettings) {
  UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, the letter e would become part of \x9f. The setting is UTF-8, while the edit box
  // returns UTF-16.
  settings.gameTitle =
      "Stra\xc3\x9f"
      "e \xd0\x91\xd0\xbe\xd0\xb9";
  settings.timeout = 200;
  settings.levelMin = 60;
  settings.levelMax = 0;
  SignedIn(10, 1);
  const IntrusivePtr<LocationScreen> lobby = PushLobby();
  ASSERT_TRUE(lobby->GetGameNameBox());
  EXPECT_EQ(lobby->GetGameNameBox()->GetText(false, false), u"Stra\u00DFe \u0411\u043E\u0439");
  EXPECT_EQ(lobby->GetNewGameForm().turnTime, 120);
  EXPECT_EQ(lobby->GetNewGameForm().levelMin, 2);
  EXPECT_EQ(lobby->GetNewGameForm().levelMax, 10);
}

// A tutorial counter of 0 leaves the tutorial tab in place of the game tabs and selects tab 0. A
// counter of 1 swaps them and selects tab 1, and the ratings appear at level 3 but not at level 2.
TEST_F(LocationScreenTest, TabsFollowTheTutorialAndTheLevel) {
  const struct {
    int16_t tutorial;
    int16_t level;
    bool tutorialTab;
    bool gameTabs;
    bool ratings;
    int32_t current;
  } cases[] = {
      {0, 2, true, false, false, 0},
      {1, 2, false, true, false, 1},
      {1, 3, false, true, true, 1},
  };
  for (const auto& c : cases) {
    // Clears the tab the previous case selected, so each lobby has to choose its first tab itself.
    LobbyState::ResetForTest();
    SignedIn(c.level, c.tutorial);
    const IntrusivePtr<LocationScreen> lobby = PushLobby();
    EXPECT_EQ(Shown(*lobby, "tutorialbutton"), c.tutorialTab) << c.tutorial;
    EXPECT_EQ(Shown(*lobby, "findgamebutton"), c.gameTabs) << c.tutorial;
    EXPECT_EQ(Shown(*lobby, "creategamebutton"), c.gameTabs) << c.tutorial;
    EXPECT_EQ(Shown(*lobby, "locationbutton"), c.gameTabs) << c.tutorial;
    EXPECT_EQ(Shown(*lobby, "ratingbutton"), c.ratings) << c.level;
    EXPECT_FALSE(Shown(*lobby, "blockpostbutton"));
    EXPECT_TRUE(Shown(*lobby, "unitsbutton"));
    EXPECT_EQ(LobbyState::Instance().GetCurrentTab(), c.current);
    // Exactly one of the nine pages may be visible, the one of the current tab.
    for (int32_t tab = 0; tab < 9; ++tab)
      EXPECT_EQ(lobby->GetPage(tab)->IsVisible(), tab == c.current) << tab;
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(LocationScreenTest, TheMarketButtonNeedsTheTradeFlagsAndTheLevel) {
  GameSettings::Instance().market_minlevel = 4;
  // The account needs bit 0x02, and the player must not have bit 0x1000. Then either the minimum
  // level of 4 or player bit 0x80 is enough: level 3 with 0x80 shows the button, while 0x1080
  // hides it even at level 9.
  const struct {
    uint8_t account;
    uint16_t player;
    int16_t level;
    bool shown;
  } cases[] = {{0x02, 0, 4, true},
               {0x02, 0, 3, false},
               {0x02, 0x80, 3, true},
               {0x02, 0x1080, 9, false},
               {0x01, 0x80, 9, false}};
  for (const auto& c : cases) {
    const IntrusivePtr<Player> player = SignedIn(c.level, 1);
    player->flags = c.player;
    GameClient::Instance().GetAccount().flags = c.account;
    const IntrusivePtr<LocationScreen> lobby = PushLobby();
    EXPECT_EQ(Shown(*lobby, "marketbutton"), c.shown) << int{c.account} << " " << c.player << " " << c.level;
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(LocationScreenTest, TheExperienceButtonShowsOnlyWhileDebugging) {
  Config::Instance().debuginfo = 0;
  IntrusivePtr<LocationScreen> lobby = PushLobby();
  EXPECT_FALSE(Shown(*lobby, "exbutton"));
  GUIManager::Instance().PopAllScreens();
  script->Idle();
  Config::Instance().debuginfo = 1;
  lobby = PushLobby();
  EXPECT_TRUE(Shown(*lobby, "exbutton"));
}

TEST_F(LocationScreenTest, ATabButtonSelectsItsPageAndLaysTheStripOut) {
  // Set before the lobby is pushed, since the positions checked below are worked out from the
  // window size.
  ReferenceSize::Set(1280.0f, 1024.0f);
  const IntrusivePtr<LocationScreen> lobby = PushLobby();
  const IntrusivePtr<GUIComponent> units = Part(*lobby, "unitsbutton");
  OnTabButton(units, 0, 0);
  EXPECT_EQ(LobbyState::Instance().GetCurrentTab(), 4);
  for (int32_t tab = 0; tab < 9; ++tab) {
    EXPECT_EQ(lobby->GetPage(tab)->IsVisible(), tab == 4) << tab;
    // Only visible buttons are checked for being enabled. The current tab's button is the disabled
    // one, so it cannot be pressed again.
    if (!lobby->GetTabButton(tab)->IsVisible()) continue;
    EXPECT_EQ(lobby->GetTabButton(tab)->IsEnabled(), tab != 4) << tab;
  }
  // Only the current tab carries its title beside the icon. The others show the icon alone, which
  // makes them narrower in the strip.
  EXPECT_EQ(units->GetCaption(), u"#{btn_squad}$hierarchy.Screen.Main.Units");
  EXPECT_EQ(Part(*lobby, "findgamebutton")->GetCaption(), u"#{btn_find}");
  // Visible: 1, 2, 4, 7, 8 with 4 current.
  EXPECT_EQ(Part(*lobby, "findgamebutton")->GetPosition().x, -613.0f);
  // The expected places fit steps of 62 between icon-only buttons and 103 on both sides of the
  // wider current one: -613, -551, -448, -345, -283, and then the market button at -221.
  EXPECT_EQ(units->GetPosition().x, -448.0f);
  EXPECT_EQ(units->GetPosition().y, -482.0f);
  EXPECT_EQ(Part(*lobby, "locationbutton")->GetPosition().x, -283.0f);
  EXPECT_EQ(Part(*lobby, "marketbutton")->GetPosition().x, -221.0f);
  EXPECT_EQ(Part(*lobby, "hline")->GetPosition().y, -462.0f);

  // A tag outside the tabs is ignored with a warning.
  const IntrusivePtr<GUIComponent> rating = Part(*lobby, "ratingbutton");
  // The handler finds the tab by the button's tag, so changing the tag is enough to make a bad
  // request. The current tab stays 4.
  rating->SetTag(99);
  OnTabButton(rating, 0, 0);
  EXPECT_EQ(LobbyState::Instance().GetCurrentTab(), 4);
  EXPECT_EQ(WarningsWith("OnTabButton: tab 99"), 1);
  ReferenceSize::ResetForTest();
}

// Both sizes of width 1024 keep the parts inside the page where they are, and only the page itself
// moves. At 2560 × 1600 the parts spread, yet pairs keep their distance: the faces stay 100 apart
// and the two buttons 130 apart (-204 to -74, as -70 to 60).
TEST_F(LocationScreenTest, ThePagesSpreadOverALargerWindowAndKeepTheirPlaceUpTo1024x768) {
  const struct {
    float width;
    float height;
    Vector3f unitsPage;
    // Spread with the page, the second face beside the first and the inventory beside the skills.
    Vector3f firstFace;
    Vector3f secondFace;
    Vector3f skills;
    Vector3f inventory;
    int32_t outpostRows;
    float outpostWidth;
  } cases[] = {
      {1024.0f, 768.0f, Vector3f(-10.0f, -148.88f, -1.0f), Vector3f(0.0f, -60.0f, -1.0f),
       Vector3f(100.0f, -60.0f, -1.0f), Vector3f(-70.0f, 80.0f, -1.0f), Vector3f(60.0f, 80.0f, -1.0f), 10,
       180.0f},
      {1024.0f, 600.0f, Vector3f(-10.0f, -101.0f, -1.0f), Vector3f(0.0f, -60.0f, -1.0f),
       Vector3f(100.0f, -60.0f, -1.0f), Vector3f(-70.0f, 80.0f, -1.0f), Vector3f(60.0f, 80.0f, -1.0f), 10,
       180.0f},
      {2560.0f, 1600.0f, Vector3f(183.0f, -367.0f, -1.0f), Vector3f(0.0f, -124.0f, -1.0f),
       Vector3f(100.0f, -124.0f, -1.0f), Vector3f(-204.0f, 165.0f, -1.0f), Vector3f(-74.0f, 165.0f, -1.0f),
       20, 524.738f},
  };
  for (const auto& c : cases) {
    ReferenceSize::Set(c.width, c.height);
    const IntrusivePtr<LocationScreen> lobby = PushLobby();
    const std::string size =
        std::to_string(static_cast<int>(c.width)) + "x" + std::to_string(static_cast<int>(c.height));
    // Compares x and y only; the z of the expected vectors is not checked. The assertion for a
    // missing part leaves just this lambda, so the remaining parts are still checked.
    const auto expectAt = [&](const IntrusivePtr<GUIComponent>& part, const Vector3f& at, const char* name) {
      ASSERT_TRUE(part) << name;
      EXPECT_NEAR(part->GetPosition().x, at.x, 0.01f) << name << " " << size;
      EXPECT_NEAR(part->GetPosition().y, at.y, 0.01f) << name << " " << size;
    };
    expectAt(lobby->GetPage(kLobbyTabUnits), c.unitsPage, "unitspage");
    expectAt(Part(*lobby, "unitpanel0"), c.firstFace, "unitpanel0");
    expectAt(Part(*lobby, "unitpanel1"), c.secondFace, "unitpanel1");
    expectAt(Part(*lobby, "skillsbtn_at"), c.skills, "skillsbtn_at");
    expectAt(Part(*lobby, "openinventorybtn_at"), c.inventory, "openinventorybtn_at");
    ASSERT_TRUE(lobby->GetOutpostClanGrid());
    EXPECT_EQ(lobby->GetOutpostClanGrid()->GetRowCount(), c.outpostRows) << size;
    EXPECT_NEAR(lobby->GetOutpostClanGrid()->GetWidth(), c.outpostWidth, 0.01f) << size;
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
  ReferenceSize::ResetForTest();
}

TEST_F(LocationScreenTest, AStoredTabOutOfRangeOpensTheFirstVisibleTab) {
  // 42 is beyond the nine tabs. The level 3 player has no tutorial tab, so the first visible one
  // is tab 1.
  LobbyState::Instance().SetCurrentTab(42);
  const IntrusivePtr<LocationScreen> lobby = PushLobby();
  EXPECT_EQ(LobbyState::Instance().GetCurrentTab(), 1);
  EXPECT_TRUE(lobby->GetPage(1)->IsVisible());
}

TEST_F(LocationScreenTest, PlayerListsAreRebuiltAtMostOncePerGap) {
  const IntrusivePtr<RecordingLobby> lobby = PushLobby<RecordingLobby>();
  // The area setup comes first, then the four lists in order with the online count right after
  // list 0, and the list tabs once after all of them. The final pair is not part of every forced
  // refresh, as the one at the end of this test lacks it.
  EXPECT_EQ(lobby->calls,
            (std::vector<std::string>{"LayoutTabs", "UpdateBlockpostPanel", "UpdateGameTypeIcons",
                                      "BuildPlayerList(0)", "UpdateOnlineCount", "BuildPlayerList(1)",
                                      "BuildPlayerList(2)", "BuildPlayerList(3)", "UpdatePlayerListTabs",
                                      "LayoutTabs", "UpdatePlayerListTabs"}));
  GameClient& client = GameClient::Instance();
  // 3000 ms is more than the gap of 2500, so the mark set next is handled in the very next frame.
  clock->Advance(3000);
  lobby->calls.clear();
  client.SetPlayerListChanged(1, true);
  script->Idle();
  EXPECT_EQ(lobby->calls, (std::vector<std::string>{"BuildPlayerList(1)", "UpdatePlayerListTabs"}));
  // The rebuild clears the mark; otherwise the list would be built again after every gap.
  EXPECT_FALSE(client.IsPlayerListChanged(1));

  // Marked again at once: nothing until 2500 ms have passed since the last rebuild.
  lobby->calls.clear();
  client.SetPlayerListChanged(1, true);
  const int64_t rebuilt = lobby->GetLastRebuildTime(1);
  // Runs frame by frame until the rebuild happens. While nothing has been recorded the mark must
  // still be set, which shows that the request is delayed and not dropped.
  while (lobby->GetLastRebuildTime(1) == rebuilt && lobby->calls.empty()) {
    script->Idle();
    if (lobby->calls.empty()) {
      EXPECT_TRUE(client.IsPlayerListChanged(1));
    }
  }
  EXPECT_EQ(lobby->calls, (std::vector<std::string>{"BuildPlayerList(1)", "UpdatePlayerListTabs"}));
  EXPECT_GT(lobby->GetLastRebuildTime(1), rebuilt + 2500);
  // Together with the line above this bounds the delay: later than 2500 ms, but by no more than 17
  // ms, so the rebuild comes in the first frame after the gap.
  EXPECT_LE(lobby->GetLastRebuildTime(1), rebuilt + 2500 + 17);

  // A forced refresh ignores the gap; list 0 brings the online count.
  lobby->calls.clear();
  lobby->Refresh(true);
  EXPECT_EQ(lobby->calls,
            (std::vector<std::string>{"BuildPlayerList(0)", "UpdateOnlineCount", "BuildPlayerList(1)",
                                      "BuildPlayerList(2)", "BuildPlayerList(3)", "UpdatePlayerListTabs"}));
}

TEST_F(LocationScreenTest, AnAreaChangeSetsTheLobbyUpOnceForTheNewArea) {
  const IntrusivePtr<RecordingLobby> lobby = PushLobby<RecordingLobby>();
  EXPECT_EQ(lobby->GetLastShownArea(), 1);
  EXPECT_EQ(GameClient::Instance().GetCurrentArea()->id, 1);
  EXPECT_TRUE(MusicSwitcher::Instance().GetAreaBackground());
  EXPECT_TRUE(LobbyState::Instance().GetTabAvailable().gameList);
  const IntrusivePtr<MsgChannelData> channel = GameClient::Instance().GetMessageManager().GetActiveChannel();
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->name, "$1");

  // The same area: nothing again.
  lobby->calls.clear();
  // Neither further frames nor an unforced refresh may repeat the setup while the player's area
  // equals the last one shown.
  script->Idle(3);
  lobby->Refresh(false);
  EXPECT_EQ(lobby->calls, std::vector<std::string>());

  // The outpost area: the outpost tab instead of the game tabs, its chat channel, its panels, once.
  const IntrusivePtr<SceneNode> firstBackground = MusicSwitcher::Instance().GetAreaBackground();
  GameClient::Instance().GetPlayer()->area = 5;
  script->Idle(3);
  // Three frames ran but the setup is recorded once. No list is rebuilt, because an area change
  // alone neither marks a list nor forces one.
  EXPECT_EQ(lobby->calls,
            (std::vector<std::string>{"LayoutTabs", "UpdateBlockpostPanel", "UpdateGameTypeIcons"}));
  EXPECT_NE(MusicSwitcher::Instance().GetAreaBackground(), firstBackground);
  EXPECT_TRUE(Shown(*lobby, "blockpostbutton"));
  EXPECT_FALSE(Shown(*lobby, "findgamebutton"));
  EXPECT_FALSE(Shown(*lobby, "creategamebutton"));
  EXPECT_TRUE(LobbyState::Instance().GetTabAvailable().outpost);
  EXPECT_FALSE(LobbyState::Instance().GetTabAvailable().newGame);
  // The channel name is a dollar sign and the area's id, so moving from area 1 to 5 turns $1 into
  // $5.
  EXPECT_EQ(GameClient::Instance().GetMessageManager().GetActiveChannel()->name, "$5");
  EXPECT_EQ(GameClient::Instance().GetCurrentArea()->id, 5);
}

TEST_F(LocationScreenTest, AnAreaTheLocationsLackChangesNothingButOneLine) {
  const IntrusivePtr<RecordingLobby> lobby = PushLobby<RecordingLobby>();
  const IntrusivePtr<SceneNode> background = MusicSwitcher::Instance().GetAreaBackground();
  lobby->calls.clear();
  // The last good setup stays on screen: buttons and background are kept although the client then
  // has no current area.
  GameClient::Instance().GetPlayer()->area = 999;
  script->Idle(3);
  EXPECT_EQ(lobby->calls, std::vector<std::string>());
  EXPECT_EQ(MusicSwitcher::Instance().GetAreaBackground(), background);
  EXPECT_TRUE(Shown(*lobby, "findgamebutton"));
  EXPECT_FALSE(Shown(*lobby, "blockpostbutton"));
  EXPECT_FALSE(GameClient::Instance().GetCurrentArea());
  // Three frames see the unknown area, yet one warning is expected, so the lobby has to remember
  // that it already reported this id.
  EXPECT_EQ(WarningsWith("LocationScreen::Refresh: unknown area 999"), 1);
}

TEST_F(LocationScreenTest, TheClanCreationButtonNeedsNoClanLevelFiveAndTheLicence) {
  // Visibility and enabling are separate rules. No clan and level 5 show the button; the licence
  // alone enables it. So a clan member with a licence has a hidden but enabled button, and a
  // clanless level 5 player without one sees it disabled with a hint.
  const struct {
    int16_t clan;
    int16_t level;
    int16_t licence;
    bool shown;
    bool enabled;
  } cases[] = {{0, 5, 1, true, true}, {0, 5, 0, true, false}, {0, 4, 1, false, true}, {3, 9, 1, false, true}};
  for (const auto& c : cases) {
    const IntrusivePtr<Player> player = SignedIn(c.level, 1);
    player->clanId = c.clan;
    player->abilities.Add(9, c.licence);
    const IntrusivePtr<LocationScreen> lobby = PushLobby();
    const IntrusivePtr<GUIComponent> button = Part(*lobby, "createclanbutton");
    EXPECT_EQ(button->IsVisible(), c.shown) << c.clan << " " << c.level << " " << c.licence;
    EXPECT_EQ(button->IsEnabled(), c.enabled) << c.licence;
    EXPECT_EQ(button->GetHint(), c.enabled ? u"" : u"$hierarchy.Stat.createclanbtn_hint");
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(LocationScreenTest, PopupsOpenOneAfterAnotherWhileTheLobbyIsOnTop) {
  GameClient& client = GameClient::Instance();
  client.SetPreviousLevel(3);
  // With the previous level at 3 this makes a level-up due at the same time as the two prizes
  // below, so the test can see which goes first.
  client.GetPlayer()->level = 4;
  PrizeNotifyQueue::Instance().Push(MakeIntrusive<PrizeNotify>(0, 11, 1));
  PrizeNotifyQueue::Instance().Push(MakeIntrusive<PrizeNotify>(0, 12, 1));
  std::vector<std::string> opened;
  auto lobby = MakeIntrusive<LocationScreen>();
  // Set before the push, since the first frames already open popups. That is why this test does
  // not use PushLobby.
  lobby->SetPopups(std::make_unique<RecordingPopups>(opened));
  GUIManager::Instance().PushScreen(lobby, 0, true);
  script->Idle(3);
  // Three frames pass and two more popups are due, but the first one now covers the lobby, so
  // nothing else opens.
  EXPECT_EQ(opened, std::vector<std::string>{"RewardScreen(11)"});

  const std::vector<std::string> expected = {"RewardScreen(11)", "RewardScreen(12)", "LevelupScreen(3)"};
  // Popping the top screen uncovers the lobby, and exactly one more popup must follow. Step 1
  // expects the first two entries, step 2 all three: prizes in the order they were queued, then
  // the level-up.
  for (size_t step = 1; step < expected.size(); ++step) {
    GUIManager::Instance().PopScreen(GUIManager::Instance().GetTopScreen());
    script->Idle(3);
    EXPECT_EQ(opened,
              std::vector<std::string>(expected.begin(), expected.begin() + static_cast<long>(step) + 1));
  }
  // The level-up popup read the old level; the lobby moved it on afterwards.
  EXPECT_EQ(client.GetPreviousLevel(), 4);
  GUIManager::Instance().PopScreen(GUIManager::Instance().GetTopScreen());
  script->Idle(3);
  // The stored level now equals the player's, so the level-up must not open a second time.
  EXPECT_EQ(opened.size(), 3u);

  // A joined tournament whose times are not chosen yet.
  auto tournament = MakeIntrusive<Tournament>();
  tournament->standing.state = 3;
  tournament->standing.timeMask = 0;
  client.SetTournament(tournament);
  script->Idle();
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened.back(), "TourTimeScreen");

  // Another screen on top: nothing opens, not even a waiting prize.
  PrizeNotifyQueue::Instance().Push(MakeIntrusive<PrizeNotify>(0, 13, 1));
  script->Idle(3);
  EXPECT_EQ(opened.size(), 4u);
  // The tournament popup is still on top. The prize has to stay in the queue, since taking it out
  // without showing it would lose it.
  EXPECT_EQ(PrizeNotifyQueue::Instance().Size(), 1u);
}

TEST_F(LocationScreenTest, NoPopupBeforeTheFirstPlayerRecord) {
  GameClient& client = GameClient::Instance();
  // A previous level of 0 means no player record has been handled yet. The jump to level 9 must
  // not count as a level-up, and the prize waits in the queue as well.
  client.SetPreviousLevel(0);
  client.GetPlayer()->level = 9;
  PrizeNotifyQueue::Instance().Push(MakeIntrusive<PrizeNotify>(0, 11, 1));
  std::vector<std::string> opened;
  auto lobby = MakeIntrusive<LocationScreen>();
  lobby->SetPopups(std::make_unique<RecordingPopups>(opened));
  GUIManager::Instance().PushScreen(lobby, 0, true);
  script->Idle(5);
  EXPECT_EQ(opened, std::vector<std::string>());
  EXPECT_EQ(PrizeNotifyQueue::Instance().Size(), 1u);
}

TEST_F(LocationScreenTest, TheDestructorDetachesOnlyItsOwnChatPanel) {
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  {
    IntrusivePtr<LocationScreen> lobby = PushLobby();
    ASSERT_TRUE(chat.GetLog());
    GUIManager::Instance().PopAllScreens();
    // The manager and this pointer both keep the lobby alive, so the destructor can run only after
    // the pop and this reset.
    lobby.reset();
    script->Idle(2);
  }
  EXPECT_FALSE(chat.GetLog());
  EXPECT_FALSE(chat.GetTabs());

  // A newer screen's panel stays.
  IntrusivePtr<LocationScreen> older = PushLobby();
  IntrusivePtr<LocationScreen> newer = PushLobby();
  // The newer lobby has taken the chat over while the older one still exists. When the older is
  // destroyed it must compare the attached panel with its own before detaching, or the visible
  // lobby would lose its chat.
  ASSERT_EQ(chat.GetLog(), newer->GetMessageList());
  GUIManager::Instance().PopScreen(older);
  older.reset();
  script->Idle(2);
  EXPECT_EQ(chat.GetLog(), newer->GetMessageList());
}

TEST_F(LocationScreenTest, WithoutItsLayoutTheScreenIsEmptyButResumesTheClient) {
  GameClient& client = GameClient::Instance();
  // Paused beforehand, so the check at the end proves that the lobby resumes the client even when
  // it has nothing to show. Otherwise a missing layout would leave the client paused.
  client.SetPaused(true);
  auto lobby = MakeIntrusive<RecordingLobby>("/-gui/nosuchlobby.xml");
  EXPECT_FALSE(lobby->IsLoaded());
  EXPECT_FALSE(lobby->GetGameListGrid());
  EXPECT_FALSE(lobby->GetTabButton(1));
  EXPECT_FALSE(GameClient::Instance().GetMessageManager().GetLog());
  GUIManager::Instance().PushScreen(lobby, 0, true);
  lobby->Refresh(true);
  script->Idle();
  EXPECT_FALSE(client.IsPaused());
  EXPECT_EQ(lobby->calls, std::vector<std::string>());
  // -1 is the state after a reset: without pages, even a forced refresh selects no tab.
  EXPECT_EQ(LobbyState::Instance().GetCurrentTab(), -1);
}

TEST_F(LocationScreenTest, WithoutTheOwnPlayerNothingIsRead) {
  const IntrusivePtr<RecordingLobby> lobby = PushLobby<RecordingLobby>();
  lobby->calls.clear();
  // The player goes away under a lobby that is already set up. List 0 is marked and the clock
  // moved well past the gap, so only the missing player can be what stops the rebuild; the forced
  // refresh and SelectTab must do nothing either.
  GameClient::Instance().SetPlayer(nullptr);
  GameClient::Instance().SetPlayerListChanged(0, true);
  clock->Advance(5000);
  script->Idle(3);
  lobby->Refresh(true);
  lobby->SelectTab(4);
  EXPECT_EQ(lobby->calls, std::vector<std::string>());
  EXPECT_NE(LobbyState::Instance().GetCurrentTab(), 4);
}

TEST_F(LocationScreenTest, TheSwitchFadesIntoANewLobbyOverAClosedRoom) {
  GameClient& client = GameClient::Instance();
  GUIManager::Instance().PushScreen(MakeIntrusive<NamedScreen>("PreGameScreen"), 0, true);
  script->Idle();
  SwitchToLocationScreen();
  // Pausing, closing the overlays and removing the room screen happen inside the call. The battle
  // reset and the new lobby come only in later frames.
  EXPECT_TRUE(client.IsPaused());
  EXPECT_EQ(battle->calls, std::vector<std::string>{"CloseOverlayScreens"});
  EXPECT_FALSE(GUIManager::Instance().FindScreen("PreGameScreen"));

  // The frame limit makes a fade that never finishes fail the assertion below instead of hanging
  // the test.
  for (int32_t frame = 0; frame < 200 && !FindLocationScreen(); ++frame) script->Idle();
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  ASSERT_TRUE(lobby);
  EXPECT_EQ(battle->calls, (std::vector<std::string>{"CloseOverlayScreens", "Reset"}));
  // The forced refresh ran: the area is set up and every list was rebuilt.
  EXPECT_EQ(lobby->GetLastShownArea(), 1);
  for (int32_t list = 0; list < 4; ++list) EXPECT_GT(lobby->GetLastRebuildTime(list), 0) << list;
  // The lobby can be found before it is the top screen, so a second wait follows. Only then must
  // the client be running again, with the battle reset no more than once.
  for (int32_t frame = 0; frame < 200 && GUIManager::Instance().GetTopScreen() != lobby; ++frame)
    script->Idle();
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), lobby);
  EXPECT_FALSE(client.IsPaused());
  EXPECT_EQ(battle->calls, (std::vector<std::string>{"CloseOverlayScreens", "Reset"}));
}

TEST_F(LocationScreenTest, LayingTheTabsOutLeavesTheKeysWithTheChatsInput) {
  const IntrusivePtr<LocationScreen> lobby = PushLobby();
  const IntrusivePtr<GUIEditBox>& input = lobby->GetInputBox();
  ASSERT_TRUE(input);
  // Focus has to be gained first, or the final check would say nothing about what LayoutTabs does
  // to it.
  ASSERT_TRUE(input->SetFocus(true));
  // The games page, with its name box, is hidden: a list's update lays the tabs out while a player types.
  lobby->LayoutTabs();
  EXPECT_TRUE(input->HasFocus());
}

}  // namespace
}  // namespace qlx::test::location_screen_test
