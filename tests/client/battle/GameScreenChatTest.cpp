/*
 * Drives the battle screen with scripted key frames and checks the result on two sides: the
 * screen's widgets and the requests that reach a scenario peer. The fixture signs the client in,
 * waits for the opening packets, rebuilds the hand-built battle and then marks the peer's journal,
 * so that a test counts only its own requests. A test calls Open before it presses keys, because
 * the helpers act on the screen that Open pushed. The button tests share this setup and also look
 * at the recorded battle commands.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "tests/client/battle/GameScreenFixture.h"
#include "tests/client/net/BattleStartSignIn.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/client/net/SignInFixture.h"
#include "tools/testpeer/BattleScenario.h"

namespace qlx::test::game_screen_chat_test {
namespace {

using testpeer::BattleScenario;
using Calls = std::vector<std::string>;

// Texts as the journal shows a chat request's text: the UTF-16 length and units.
constexpr char kHelloHex[] = "05 00 68 00 65 00 6C 00 6C 00 6F 00";
constexpr char kHiHex[] = "02 00 68 00 69 00";
constexpr char kYoHex[] = "02 00 79 00 6F 00";

// The battle screen of a client signed in to the battle scenario's peer (variant "base": Alpha1, 77, on
// turn against Enemy9, 88): what the screen sends is read from the peer's journal.
class GameScreenPeerFixture : public GameScreenFixture {
 protected:
  void SetUp() override {
    GameScreenFixture::SetUp();
    screens_ = FakeScreens::Install(false);
    scenario = std::make_unique<BattleScenario>();
    // A fatal failure inside a helper returns only from that helper; the wrapper makes SetUp stop
    // here as well.
    ASSERT_NO_FATAL_FAILURE(SignInToBattleStart(*scenario, BattleScenario::kBaseVariant, *log));
    GameClient::Instance().SetPaused(false);
    // The first turn, then the units' places (the chest's lock came before the turn).
    ASSERT_TRUE(PumpTasksUntil(
        [&] { return Session().HasPacket(512) && log->CountLinesWith(" <-- event: 511,") >= 2; }));
    // The wait above leaves packets queued, 512 among them; they are dropped before the hand-built
    // state is put in place.
    Session().ClearPacketQueue();
    ASSERT_TRUE(GameClient::Instance().IsOwnPlayer(kOwnPlayer));
    // The base SetUp already built a battle, but before the sign-in. Building it again puts the
    // players, the turn and the 40 × 20 map back to known values.
    BuildBattle();
    // Taken last, so that the requests of the sign-in lie before the mark.
    mark_ = scenario->Peer().Journal().size();
  }

  // GoogleTest calls this after a failed SetUp too, hence the check for a scenario. The peer still
  // exists during Disconnect, as the scenario is destroyed only with the fixture.
  void TearDown() override {
    if (scenario) {
      EXPECT_TRUE(scenario->CheckFailures().empty()) << testing::PrintToString(scenario->CheckFailures());
    }
    GameClient::Instance().Disconnect();
    GameScreenFixture::TearDown();
  }

  // The bodies of the requests of that id since the fixture's mark, once `count` of them arrived (or the
  // pump limit passed).
  std::vector<std::string> Requests(uint16_t id, size_t count) {
    std::vector<std::string> bodies;
    PumpTasksUntil([&] {
      // The condition can run many times and rescans from the mark each time; without the clear,
      // bodies would be collected twice.
      bodies.clear();
      const auto journal = scenario->Peer().Journal();
      for (size_t i = mark_; i < journal.size(); ++i) {
        if (journal[i].id && *journal[i].id == id && !journal[i].keepAlive)
          bodies.push_back(journal[i].bodyHex);
      }
      return bodies.size() >= count;
    });
    return bodies;
  }

  // Types the line into the open input box and presses Return, Ctrl held when asked.
  void SendLine(const std::u16string& line, bool ctrl) {
    Screen().chatEdit->SetText(line);
    std::vector<int32_t> keys = {kKeyReturn};
    if (ctrl) keys.push_back(kKeyLeftControl);
    script->Run({Frame(0, 0).Hold(keys), Frame(0, 0)});
  }

  void PressKey(int32_t key, std::vector<int32_t> with = {}) {
    with.push_back(key);
    // The second frame holds nothing, which releases the keys and lets the next call count as a
    // new press.
    script->Run({Frame(0, 0).Hold(with), Frame(0, 0)});
  }

  std::unique_ptr<BattleScenario> scenario;

 private:
  std::shared_ptr<FakeScreens> screens_;
  size_t mark_ = 0;
};

using GameScreenChat = GameScreenPeerFixture;

TEST_F(GameScreenChat, ReturnOpensTheBoxWithTheAllPrompt) {
  GameScreen& screen = Open();
  PressKey(kKeyReturn);
  ASSERT_TRUE(screen.hud.inputBox->IsVisibleInTree());
  EXPECT_TRUE(screen.sayToAll);
  EXPECT_EQ(screen.hud.inputBox->GetCaption(), u"ALL:");
  EXPECT_EQ(screen.hud.inputBox->GetCaptionStyle().color, 0xFFFFFFFFu);
  EXPECT_EQ(screen.chatEdit->GetTextColor(), 0xFFFFFF22u);
  EXPECT_TRUE(screen.chatEdit->HasFocus());
}

TEST_F(GameScreenChat, CtrlOpensTheBoxForTheTeam) {
  GameScreen& screen = Open();
  PressKey(kKeyReturn, {kKeyLeftControl});
  ASSERT_TRUE(screen.hud.inputBox->IsVisibleInTree());
  EXPECT_FALSE(screen.sayToAll);
  EXPECT_EQ(screen.hud.inputBox->GetCaption(), u"TEAM:");
  EXPECT_EQ(screen.hud.inputBox->GetCaptionStyle().color, 0xFFFFFF00u);
}

TEST_F(GameScreenChat, ShiftKeepsTheBoxClosed) {
  GameScreen& screen = Open();
  PressKey(kKeyReturn, {kKeyLeftShift});
  EXPECT_FALSE(screen.hud.inputBox->IsVisibleInTree());
}

TEST_F(GameScreenChat, LinesGoToTheirChannels) {
  const struct {
    std::u16string line;
    bool ctrl;
    std::string body;
  } rows[] = {
      {u"hello", false, std::string("03 00 24 62 63 ") + kHelloHex},
      {u"hi", true, std::string("03 00 24 62 74 ") + kHiHex},
      {u"/w Enemy9 yo", false, std::string("06 00 45 6E 65 6D 79 39 ") + kYoHex},
  };
  GameScreen& screen = Open();
  std::vector<std::string> expected;
  for (const auto& row : rows) {
    // Lines 500 ms apart are no flood.
    script->Idle(40);
    // The box is opened without Ctrl in each row, so the channel of "hi" is decided by the Ctrl
    // held while sending.
    PressKey(kKeyReturn);
    ASSERT_TRUE(screen.hud.inputBox->IsVisibleInTree());
    SendLine(row.line, row.ctrl);
    EXPECT_FALSE(screen.hud.inputBox->IsVisibleInTree());
    EXPECT_EQ(screen.chatEdit->GetText(false, true), u"");
    expected.push_back(row.body);
  }
  // Compares whole lists, so the order of the three lines counts as well as their bodies.
  EXPECT_EQ(Requests(204, expected.size()), expected);
}

TEST_F(GameScreenChat, RefusedLineStaysInTheOpenBox) {
  GameScreen& screen = Open();
  PressKey(kKeyReturn);
  SendLine(u"hello", false);
  // Must hold before going on: the next Return is meant to open a closed box, not to act on an
  // open one.
  ASSERT_FALSE(screen.hud.inputBox->IsVisibleInTree());
  // The same line at once again is a flood.
  PressKey(kKeyReturn);
  SendLine(u"hello", false);
  EXPECT_TRUE(screen.hud.inputBox->IsVisibleInTree());
  EXPECT_EQ(screen.chatEdit->GetText(false, true), u"hello");
  EXPECT_EQ(Requests(204, 1).size(), 1u);
}

// Each row opens the panel with the grave key, puts a text in the box and presses the key again.
// Empty text, the key's own "`" and the letter ё or Ё, which the same key types on a Russian
// layout, let it close; "ab" keeps both open.
TEST_F(GameScreenChat, GraveTogglesThePanelAndClosesWithItsOwnCharacter) {
  const struct {
    std::u16string typed;
    bool closes;
  } rows[] = {{u"", true}, {u"`", true}, {u"\u0451", true}, {u"\u0401", true}, {u"ab", false}};
  GameScreen& screen = Open();
  const int32_t grave = KeyCodeFromName("KEY_GRAVE");
  for (const auto& row : rows) {
    PressKey(grave);
    ASSERT_TRUE(screen.chatPanel->IsVisibleInTree());
    ASSERT_TRUE(screen.hud.inputBox->IsVisibleInTree());
    EXPECT_EQ(screen.hud.inputBox->GetCaption(), u"");
    screen.chatEdit->SetText(row.typed);
    PressKey(grave);
    EXPECT_EQ(!screen.hud.inputBox->IsVisibleInTree(), row.closes);
    EXPECT_EQ(!screen.chatPanel->IsVisibleInTree(), row.closes);
    if (row.closes) {
      EXPECT_EQ(screen.chatEdit->GetText(false, true), u"");
    }
    // Puts both away by hand after a row that left them open, so a row doesn't depend on its place
    // in the table.
    screen.chatPanel->SetVisible(false);
    screen.hud.inputBox->SetVisible(false);
  }
}

TEST_F(GameScreenChat, ToggleClearsTheFeed) {
  GameScreen& screen = Open();
  screen.ShowGameMessage(u"line");
  // Without a line in the feed first, the check for an empty feed would pass without proving
  // anything.
  ASSERT_EQ(screen.messageFeed->ChildSnapshot().size(), 1u);
  screen.ToggleChat();
  EXPECT_TRUE(screen.messageFeed->ChildSnapshot().empty());
  EXPECT_TRUE(screen.chatPanel->IsVisible());
}

using GameScreenButtons = GameScreenPeerFixture;

TEST_F(GameScreenButtons, CancelChainClosesOneThingAtATime) {
  GameScreen& screen = Open();
  // The first press after opening only arms the hotkey.
  PressKey(kKeyEscape);
  screen.clanBonusPanel->SetVisible(true);
  screen.hud.inputBox->SetVisible(true);
  screen.chatPanel->SetVisible(true);
  const auto shown = [&] {
    return std::vector<bool>{screen.clanBonusPanel->IsVisible(), screen.hud.inputBox->IsVisible(),
                             screen.chatPanel->IsVisible()};
  };
  // One row per press, in the order of `shown`: the clan bonus panel goes first, then the input
  // box, then the chat panel.
  const std::vector<std::vector<bool>> steps = {
      {false, true, true}, {false, false, true}, {false, false, false}};
  for (const auto& step : steps) {
    PressKey(kKeyEscape);
    EXPECT_EQ(shown(), step);
  }
  // With nothing left to close, one more press must not bring any of the three back.
  PressKey(kKeyEscape);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(GameScreenButtons, EndTurnAsksAndSendsOnce) {
  Open();
  PressKey(KeyCodeFromName("KEY_E"));
  // Return has to reach the question, so the test waits until another screen is on top; on the
  // battle screen the same key opens the chat box.
  ASSERT_TRUE(
      PumpTasksUntil([] { return GUIManager::Instance().GetTopScreen()->GetName() != "GameScreen"; }));
  PressKey(kKeyReturn);
  script->Idle(2);
  EXPECT_EQ(Requests(513, 1), Calls{""});
  // BuildBattle set this to 77, so 0 shows that the own turn is over.
  EXPECT_EQ(Session().turnPlayerId, 0);
}

TEST_F(GameScreenButtons, ButtonsReachTheirBattleCommands) {
  const struct {
    const char* button;
    std::string call;
  } rows[] = {{"flagbutton", "OnFlagAction()"},
              {"nextunitbutton", "SelectNextUnit(1,0)"},
              {"inventorybutton", "OpenUnitInventory(7701)"},
              {"swapweaponbutton", "SwitchWeapon()"},
              {"weaponslot1", "EnterThrowMode()"}};
  GameScreen& screen = Open();
  // The inventory row expects this id in its call.
  Session().selectedUnitId = 7701;
  for (const auto& row : rows) {
    // Empties the record first, so that the comparison below sees just the call made by this
    // click.
    commands->Take();
    screen.GetComponent(row.button)->FireClick(true);
    EXPECT_EQ(commands->Take(), Calls{row.call}) << row.button;
  }
}

}  // namespace
}  // namespace qlx::test::game_screen_chat_test
