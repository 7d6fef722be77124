/*
 * Drives the in-battle menu through the real screen stack: which switches it offers, what they
 * change, which requests leave the client, and how many questions come before a battle is left.
 * Build fills the BattleSession singleton from a BattleSetup, Open or ClickExit then shows the
 * menu, and an observer records the outgoing requests for comparison. Build has to come before the
 * menu is made, since the menu reads the session. Session, settings and vote memory outlive a
 * single test, so SetUp and TearDown put them into a known state.
 */
#include "client/battle/GameMenuScreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/GameMenuMemory.h"
#include "client/battle/MarkManager.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/settings/UserConfig.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Unit.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::game_menu_screen_test {
namespace {

// "<id>: <body hex>" of every 501 and 503 handed to the game client.
class MenuRequests : public OutgoingObserver {
 public:
  // Other messages and other servers are skipped, so the exact comparisons in the tests are not
  // upset by unrelated traffic.
  void OnSend(Server server, const DataGram& message) override {
    if (server != Server::kGame || (message.id != 501 && message.id != 503)) return;
    std::string text = std::to_string(message.id) + ":";
    for (int32_t i = 0; i < message.BodySize(); ++i) {
      // Room for a space, two hex digits and the terminating zero.
      char byte[4];
      std::snprintf(byte, sizeof byte, " %02X", message.body->GetData()[i]);
      text += byte;
    }
    sent.push_back(text);
  }
  std::vector<std::string> sent;
};

constexpr int64_t kOwnId = 77;
constexpr int64_t kStart = 1000000;
constexpr char16_t kOff[] = u"#{checkbox}";
constexpr char16_t kOn[] = u"#{checkbox}#{<-32}#{btn_ok}";

// The battle as the menu sees it.
struct BattleSetup {
  // A status of 3 makes the player a spectator; the own player comes on top of this list, so five
  // entries make a battle of six.
  std::vector<int32_t> otherStatuses;  // one entry per other player
  bool spectator = false;
  int32_t gameType = 1;
  uint16_t flags = 0;
  // Age of the battle in milliseconds when Build runs.
  int64_t sinceStart = 10000;
  int32_t ownUnits = 1;
  int32_t mateUnits = 0;
};

class GameMenuScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // The short marks [w1] to [w3] let a test read from the question's text which warnings were
    // put into it.
    localizer = std::make_unique<ScopedTokenLocalizer>(std::map<std::u16string, std::u16string>{
        {u"Screen.Main.options", u"Options"},
        {u"quit", u"Quit"},
        {u"close", u"Close"},
        {u"Screen.Game.quitpopup", u"Leave?"},
        {u"Screen.Game.quitwarning1", u" [w1]"},
        {u"Screen.Game.quitwarning2", u"Mates fight [w2]"},
        {u"Screen.Game.quitwarning3", u"Attack [w3]"},
    });
    requests = std::make_shared<MenuRequests>();
    OutgoingObserver::Set(requests);
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = kOwnId;
    GameClient::Instance().SetPlayer(player);
    // The vote time and the mark setting live in singletons; a vote left over from an earlier test
    // would grey the abort switch, and a changed setting would flip the starting state of the mark
    // switch.
    GameMenuMemory::Instance().lastAbortVoteTime = 0;
    UserConfig::Instance().GetSettings().showMarkFlag = true;
    // This screen lies under the menu for the whole test, so finding it on top again shows that
    // the menu and its questions are gone.
    gameScreen = MakeIntrusive<TestScreen>();
    gameScreen->SetName("GameScreen");
    GUIManager::Instance().PushScreen(gameScreen, 0, true);
  }
  void TearDown() override {
    // Screens are popped and pending tasks run while the session still holds its managers, so
    // closing code does not meet a half-cleared battle. The observer goes later for the same
    // reason.
    GUIManager::Instance().PopAllScreens();
    Core::Instance().GetTaskManager().Run();
    BattleSession& session = BattleSession::Instance();
    session.turnManager = nullptr;
    session.unitManager = nullptr;
    session.markManager = nullptr;
    session.isSpectator = false;
    session.battleRunning = false;
    GameClient::Instance().SetPlayer(nullptr);
    OutgoingObserver::Set(nullptr);
    gameScreen = nullptr;
    PopupFixture::TearDown();
    localizer.reset();
  }

  static int64_t Now() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

  // Replaces the whole battle, so a test can call it once per case. It does not touch the recorded
  // requests or the vote memory; tests that compare these over several cases clear them
  // themselves.
  void Build(const BattleSetup& setup) {
    BattleSession& session = BattleSession::Instance();
    GameTurnManager::PlayerList players;
    own = MakeIntrusive<PlayerItem>(GameClient::Instance().GetPlayer());
    // A spectating own player is marked in two places, by this status and by the session's
    // isSpectator further down, and both have to agree.
    own->status = setup.spectator ? 3 : 0;
    own->team = 1;
    players.push_back(own);
    int64_t id = 100;
    for (const int32_t status : setup.otherStatuses) {
      auto record = MakeIntrusive<Player>(0, "Other" + std::to_string(id));
      record->id = id++;
      auto item = MakeIntrusive<PlayerItem>(record);
      item->status = status;
      players.push_back(item);
    }
    session.turnManager = MakeIntrusive<GameTurnManager>(players);
    GameUnitManager::UnitList units;
    int64_t unitId = 7001;
    // The first ownUnits units belong to the own player and the rest to player 100, the first of
    // the others. All are on team 1 and alive, so a battle in which the own units fell is set up
    // with ownUnits = 0.
    for (int32_t i = 0; i < setup.ownUnits + setup.mateUnits; ++i) {
      auto unit = MakeIntrusive<GameUnit>();
      unit->SetUnit(MakeIntrusive<Unit>(unitId++, i < setup.ownUnits ? kOwnId : 100));
      unit->GetState().hitPoints = 30;
      unit->SetTeam(1);
      units.push_back(unit);
    }
    session.unitManager = MakeIntrusive<GameUnitManager>(units);
    session.ownTeam = 1;
    session.markManager = MakeIntrusive<MarkManager>(true);
    session.isSpectator = setup.spectator;
    session.gameParams.gameType = setup.gameType;
    session.gameParams.options = setup.flags;
    // The start is counted back from the current clock; frames that run afterwards make the battle
    // older than sinceStart.
    session.battleStartTime = Now() - setup.sinceStart;
    session.battleRunning = true;
  }

  // The menu is returned after a frame has run. The caller's pointer keeps it alive even after it
  // is popped, so tests about closing must release it.
  IntrusivePtr<GameMenuScreen> Open() {
    auto menu = MakeIntrusive<GameMenuScreen>();
    GUIManager::Instance().PushScreen(menu, 0, true);
    script->Idle();
    return menu;
  }

  // Pushes the menu, lets go of it and clicks exit; answers the message of the question on top, if any.
  std::u16string ClickExit() {
    IntrusivePtr<GameMenuScreen> menu = Open();
    // The button is held by its own pointer, so it can still be clicked after the test lets go of
    // the menu.
    const IntrusivePtr<GUIComponent> exit = menu->GetComponent("exitgamebutton");
    menu = nullptr;
    exit->FireClick(true);
    script->Idle(20);
    return TopQuestion();
  }
  void ClearAboveGameScreen() {
    // The first condition ends the loop on an empty stack, should the game screen itself be gone.
    while (GUIManager::Instance().GetTopScreen() && GUIManager::Instance().GetTopScreen() != gameScreen)
      GUIManager::Instance().PopScreen(GUIManager::Instance().GetTopScreen());
    script->Idle();
  }
  // Null when the stack is empty or the top screen is not a popup.
  static IntrusivePtr<PopupScreen> TopPopup() {
    return DynamicPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  }
  // An empty string stands for no question, which lets the case tables write "" where none is
  // expected.
  static std::u16string TopQuestion() {
    const IntrusivePtr<PopupScreen> popup = TopPopup();
    return popup && popup->GetMessageText() ? popup->GetMessageText()->GetCaption() : u"";
  }
  // A failed ASSERT_TRUE leaves only this helper, not the calling test. The frames after the click
  // give the popup time to close and the next one time to open.
  void Yes() {
    const IntrusivePtr<PopupScreen> popup = TopPopup();
    ASSERT_TRUE(popup);
    popup->GetYesButton()->FireClick(true);
    script->Idle(20);
  }

  std::unique_ptr<ScopedTokenLocalizer> localizer;
  std::shared_ptr<MenuRequests> requests;
  IntrusivePtr<TestScreen> gameScreen;
  IntrusivePtr<PlayerItem> own;
};

using Menu = qlx::GameMenuScreen;
using GameMenuScreen = GameMenuScreenTest;

// In the tests GameMenuScreen names the fixture, so the class under test goes by Menu. Spectators
// do not count towards the six: seven entries with one spectator still pass, while five entries
// with one spectator leave four. The time limit includes the 30th minute itself, 1800000 ms, and
// ends 1 ms later.
TEST_F(GameMenuScreen, TheAbortSwitchNeedsSixPlayersAnOrdinaryGameAndNoMoreThanHalfAnHour) {
  struct Case {
    const char* what;
    BattleSetup setup;
    bool abortShown;
    bool markShown;
  };
  const Case cases[] = {
      {"6 players", {{0, 0, 0, 0, 0}}, true, true},
      {"5 entries, one a spectator", {{0, 0, 0, 3}}, false, true},
      {"4 entries with spectators", {{3, 3, 0}}, false, true},
      {"7 entries, one a spectator", {{0, 0, 0, 0, 0, 3}}, true, true},
      {"6 players, game type 3", {{0, 0, 0, 0, 0}, false, 3}, false, true},
      {"6 players, 30 min", {{0, 0, 0, 0, 0}, false, 1, 0, 1800000}, true, true},
      {"6 players, 30 min + 1 ms", {{0, 0, 0, 0, 0}, false, 1, 0, 1800001}, false, true},
      {"6 players, an own spectator", {{0, 0, 0, 0, 0}, true}, false, true},
      {"tutorial", {{}, false, 0}, false, false},
  };
  for (const Case& c : cases) {
    Build(c.setup);
    const IntrusivePtr<Menu> menu = Open();
    // A switch that is not offered still exists and is merely invisible; only the tutorial hides
    // the mark switch too.
    ASSERT_TRUE(menu->GetSwitch(Menu::kAbortSwitch)) << c.what;
    EXPECT_EQ(menu->GetSwitch(Menu::kAbortSwitch)->IsVisible(), c.abortShown) << c.what;
    EXPECT_EQ(menu->GetSwitch(Menu::kMarkSwitch)->IsVisible(), c.markShown) << c.what;
    GUIManager::Instance().PopScreen(menu);
  }
}

TEST_F(GameMenuScreen, TheButtonsGetLocalisedCaptions) {
  Build({{0}});
  const IntrusivePtr<Menu> menu = Open();
  EXPECT_EQ(menu->GetComponent("optionsbutton")->GetCaption(), u"#{btn_options} Options");
  EXPECT_EQ(menu->GetComponent("exitgamebutton")->GetCaption(), u"#{btn_exit} Quit");
  EXPECT_EQ(menu->GetComponent("cancelbutton")->GetCaption(), u"#{btn_cancel} Close");
}

// The vote time is kept outside the menu, so it reaches the next menu. The menu in which the vote
// was cast stays usable, and a second click takes the vote back.
TEST_F(GameMenuScreen, AMenuOpenedWithinAMinuteOfAVoteShowsTheSwitchGreyedButASecondClickStillWorks) {
  Build({{0, 0, 0, 0, 0}});
  {
    const IntrusivePtr<Menu> menu = Open();
    EXPECT_TRUE(menu->GetSwitch(Menu::kAbortSwitch)->IsEnabled());
    const IntrusivePtr<GUIComponent> box = menu->GetSwitchBox(Menu::kAbortSwitch);
    box->FireClick(true);
    EXPECT_EQ(own->battleFlags, 0x04);
    // Exact equality works because the clock does not move between the click and this line.
    EXPECT_EQ(GameMenuMemory::Instance().lastAbortVoteTime, Now());
    box->FireClick(true);
    EXPECT_EQ(own->battleFlags, 0x00);
    GUIManager::Instance().PopScreen(menu);
  }
  script->Idle();
  const IntrusivePtr<Menu> again = Open();
  EXPECT_FALSE(again->GetSwitch(Menu::kAbortSwitch)->IsEnabled());
  // rfind with position 0 matches only at the beginning, so the caption has to start with the
  // colour tag.
  EXPECT_EQ(again->GetSwitch(Menu::kAbortSwitch)->GetCaption().rfind(u"#{!0x77000000}", 0), 0u);
}

TEST_F(GameMenuScreen, TheSwitchesFlipTheAbortBitAndTheMarkSettingAndShowTheOkTags) {
  Build({{0, 0, 0, 0, 0}});
  const IntrusivePtr<Menu> menu = Open();
  const IntrusivePtr<GUIComponent> abort = menu->GetSwitchBox(Menu::kAbortSwitch);
  const IntrusivePtr<GUIComponent> marks = menu->GetSwitchBox(Menu::kMarkSwitch);
  EXPECT_EQ(abort->GetTag(), 0);
  EXPECT_EQ(marks->GetTag(), 1);
  EXPECT_EQ(abort->GetCaption(), kOff);
  EXPECT_EQ(marks->GetCaption(), kOn);
  // Set after the menu was opened, with other bits in use: the click must work on the current
  // flags and flip only 0x04, so 0x81 becomes 0x85.
  own->battleFlags = 0x81;
  abort->FireClick(true);
  EXPECT_EQ(own->battleFlags, 0x85);
  EXPECT_EQ(abort->GetCaption(), kOn);
  // Each switch remembers its own use; a click on one does not mark the other.
  EXPECT_TRUE(menu->IsSwitchUsed(Menu::kAbortSwitch));
  EXPECT_FALSE(menu->IsSwitchUsed(Menu::kMarkSwitch));
  marks->FireClick(true);
  // A click changes both the stored setting and the running battle's mark manager, and the two
  // have to stay equal.
  EXPECT_FALSE(UserConfig::Instance().GetSettings().showMarkFlag);
  EXPECT_FALSE(BattleSession::Instance().markManager->GetShowAll());
  EXPECT_EQ(marks->GetCaption(), kOff);
  marks->FireClick(true);
  EXPECT_TRUE(UserConfig::Instance().GetSettings().showMarkFlag);
  EXPECT_TRUE(BattleSession::Instance().markManager->GetShowAll());
  EXPECT_EQ(marks->GetCaption(), kOn);
  GUIManager::Instance().PopScreen(menu);
}

// The body of request 503 is the flag byte. Starting from 0x01, one click sends 05. Two clicks
// return to 01 and are still sent, because using the switch counts and not whether the value
// differs. An untouched switch sends nothing, nor does a menu that closes after the battle has
// ended.
TEST_F(GameMenuScreen, TheAbortVoteIsSentOnceWhenTheMenuGoesWhileTheBattleRuns) {
  struct Case {
    const char* what;
    int32_t clicks;
    bool resetFirst;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"toggled twice", 2, false, {"503: 01"}},
      {"toggled once", 1, false, {"503: 05"}},
      {"untouched", 0, false, {}},
      {"toggled after the battle ended", 1, true, {}},
  };
  for (const Case& c : cases) {
    Build({{0, 0, 0, 0, 0}});
    own->battleFlags = 0x01;
    requests->sent.clear();
    GameMenuMemory::Instance().lastAbortVoteTime = 0;
    IntrusivePtr<Menu> menu = Open();
    for (int32_t i = 0; i < c.clicks; ++i) menu->GetSwitchBox(Menu::kAbortSwitch)->FireClick(true);
    if (c.resetFirst) BattleSession::Instance().battleRunning = false;
    GUIManager::Instance().PopScreen(menu);
    // Without this the test itself would keep the menu alive, and the request is tied to the menu
    // going away.
    menu = nullptr;
    script->Idle(2);
    EXPECT_EQ(requests->sent, c.sent) << c.what;
  }
}

// Living own units add [w1] to the first question. A second question comes for an attack battle or
// game type 3, or when own units and teammates still fight and the battle is either past 60 s or a
// tournament. Flag 0x04 marks the tournament and 0x20 the attack battle. A spectator leaves
// without being asked, and the tutorial asks once without a warning.
TEST_F(GameMenuScreen, ExitAsksAsManyQuestionsAsLeavingCosts) {
  struct Case {
    const char* what;
    BattleSetup setup;
    std::u16string first;   // "" when no question comes
    std::u16string second;  // "" when the first yes leaves
  };
  const Case cases[] = {
      {"spectator", {{0}, true, 1, 0, 100000, 0, 2}, u"", u""},
      {"tutorial", {{0}, false, 0, 0, 100000, 3, 0}, u"Leave?", u""},
      // The menu opens a frame before the click: the times leave a second's room around 60 s.
      {"early ordinary battle with teammates", {{0}, false, 1, 0, 59000, 1, 2}, u"Leave? [w1]", u""},
      {"late with teammates", {{0}, false, 1, 0, 61000, 1, 2}, u"Leave? [w1]", u"Mates fight [w2]"},
      {"early but a tournament", {{0}, false, 1, 0x04, 1000, 1, 2}, u"Leave? [w1]", u"Mates fight [w2]"},
      {"late without teammates", {{0}, false, 1, 0, 100000, 2, 0}, u"Leave? [w1]", u""},
      {"late, all own units fell", {{0}, false, 1, 0, 100000, 0, 2}, u"Leave?", u""},
      {"attack battle", {{0}, false, 1, 0x20, 1000, 1, 0}, u"Leave? [w1]", u"Attack [w3]"},
      {"game type 3 without own units", {{0}, false, 3, 0, 1000, 0, 0}, u"Leave?", u"Attack [w3]"},
  };
  for (const Case& c : cases) {
    Build(c.setup);
    requests->sent.clear();
    const std::u16string first = ClickExit();
    // The menu is already closed while its question is still open.
    EXPECT_FALSE(GUIManager::Instance().FindScreen("GameMenuScreen")) << c.what;
    EXPECT_EQ(first, c.first) << c.what;
    if (!c.first.empty()) {
      // Nothing may be sent until the last question has been answered with yes.
      EXPECT_TRUE(requests->sent.empty()) << c.what;
      Yes();
      EXPECT_EQ(TopQuestion(), c.second) << c.what;
      if (!c.second.empty()) {
        EXPECT_TRUE(requests->sent.empty()) << c.what;
        Yes();
      }
    }
    // Comparing the whole list shows that leaving is requested exactly once and that no abort vote
    // goes along with it, as the switch was not touched.
    EXPECT_EQ(requests->sent, std::vector<std::string>{"501: 01"}) << c.what;
    EXPECT_EQ(GUIManager::Instance().GetTopScreen(), gameScreen) << c.what;
    ClearAboveGameScreen();
  }
}

// The handler finds the menu to close through the clicked component. With null it still asks the
// question, but the menu stays on the stack.
TEST_F(GameMenuScreen, ExitWithoutAComponentClosesNothing) {
  Build({{0}, false, 0});
  const IntrusivePtr<Menu> menu = Open();
  Menu::OnExit(nullptr, 0, 0);
  script->Idle();
  EXPECT_TRUE(GUIManager::Instance().FindScreen("GameMenuScreen"));
  EXPECT_EQ(TopQuestion(), u"Leave?");
}

// An attack battle would ask twice. Refusing the first question must end the matter, so the game
// screen is on top again without a second question.
TEST_F(GameMenuScreen, NoAnswerOfAQuestionLeavesNothing) {
  Build({{0}, false, 1, 0x20});
  requests->sent.clear();
  ClickExit();
  const IntrusivePtr<PopupScreen> popup = TopPopup();
  ASSERT_TRUE(popup);
  popup->GetNoButton()->FireClick(true);
  script->Idle(20);
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), gameScreen);
  EXPECT_TRUE(requests->sent.empty());
}

TEST_F(GameMenuScreen, OptionsClosesTheMenuAndOpensTheOptionsAndCancelJustCloses) {
  Build({{0}});
  {
    // Releasing the pointer before the click leaves the menu to the screen stack, as in the
    // running game; the button's own pointer keeps the click possible.
    IntrusivePtr<Menu> menu = Open();
    const IntrusivePtr<GUIComponent> cancel = menu->GetComponent("cancelbutton");
    menu = nullptr;
    cancel->FireClick(true);
    script->Idle(20);
    EXPECT_FALSE(GUIManager::Instance().FindScreen("GameMenuScreen"));
    EXPECT_EQ(GUIManager::Instance().GetTopScreen(), gameScreen);
  }
  // The menu can be opened again in the same battle after a cancel.
  IntrusivePtr<Menu> menu = Open();
  const IntrusivePtr<GUIComponent> options = menu->GetComponent("optionsbutton");
  menu = nullptr;
  options->FireClick(true);
  script->Idle(20);
  EXPECT_FALSE(GUIManager::Instance().FindScreen("GameMenuScreen"));
  EXPECT_TRUE(GUIManager::Instance().FindScreen("OptionsScreen"));
}

// These menus are built but never pushed. A layout without switches makes the getters return null,
// and refreshing it must cope with that.
TEST_F(GameMenuScreen, ALayoutWithoutTheSwitchesOrATurnManagerKeepsTheMenuSafe) {
  Build({{0, 0, 0, 0, 0}});
  const IntrusivePtr<Menu> bare = MakeIntrusive<Menu>("/-gui/test/popup_bare.xml");
  EXPECT_FALSE(bare->GetSwitch(Menu::kAbortSwitch));
  EXPECT_FALSE(bare->GetSwitchBox(Menu::kMarkSwitch));
  bare->RefreshSwitches();
  // Without a turn manager the standard layout gets no box for the abort switch either.
  BattleSession::Instance().turnManager = nullptr;
  const IntrusivePtr<Menu> noBattle = MakeIntrusive<Menu>();
  EXPECT_FALSE(noBattle->GetSwitchBox(Menu::kAbortSwitch));
  // A layout that cannot be loaded still gives an object and leaves exactly one warning in the
  // log.
  const IntrusivePtr<Menu> missing = MakeIntrusive<Menu>("/-gui/test/no_such_menu.xml");
  EXPECT_EQ(WarningsWith("GameMenuScreen::GameMenuScreen: cannot load /-gui/test/no_such_menu.xml"), 1);
}

}  // namespace
}  // namespace qlx::test::game_menu_screen_test
