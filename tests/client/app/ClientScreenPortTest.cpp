/*
 * Drives ClientScreenPort through the ScreenPort interface and checks its effect on the screens in
 * GUIManager. The fixture installs the port, a localizer with one known text and a signed-in
 * client state. The tests go through the login pages, the main menu, the popups with their
 * callbacks, the switch to the lobby, and player requests that must be refused. Calls made without
 * the matching screen open are expected to return false and open nothing.
 */
#include "client/app/ClientScreenPort.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/ApproveScreen.h"
#include "client/lobby/LocationScreen.h"
#include "client/lobby/LoginScreen.h"
#include "client/lobby/MainMenuScreen.h"
#include "client/lobby/PlayerRequestQueue.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/handlers/LobbyCommands.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "game/model/Player.h"
#include "tests/client/lobby/AccountFixtures.h"
#include "tests/client/net/handlers/HandlerFixture.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/TokenLocalizer.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test::client_screen_port_test {
namespace {

// The screens the popup callbacks were given, in order, with the callback's name.
std::vector<std::pair<std::string, const GUIScreen*>>& CallbackLog() {
  // The static log outlives a single test, so the fixture clears it before and after. The raw
  // pointers keep no screen alive and serve for comparing addresses, not for access.
  static std::vector<std::pair<std::string, const GUIScreen*>> log;
  return log;
}
void OnInfoClosed(const IntrusivePtr<GUIScreen>& screen) {
  CallbackLog().emplace_back("closed", screen.get());
}
void OnQuestionYes(const IntrusivePtr<GUIScreen>& screen) { CallbackLog().emplace_back("yes", screen.get()); }

class ClientScreenPortTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // One known text is enough: the main menu test expects its %s to be replaced by the nick.
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"Screen.Main.welcomeText", u"Welcome, %s!"}}));
    ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
    // Signed in, so that the main menu does not open a login screen of its own.
    GameClient::Instance().SetState(GameClient::kEntered);
    CallbackLog().clear();
  }
  void TearDown() override {
    CallbackLog().clear();
    PopupFixture::TearDown();
  }

  static ScreenPort& Port() { return ScreenPortRegistry::Get(); }

  static std::vector<std::string> StackNames() {
    std::vector<std::string> names;
    for (const auto& screen : GUIManager::Instance().GetScreenList()) names.push_back(screen->GetName());
    return names;
  }
};

TEST_F(ClientScreenPortTest, LoginCallsReachTheOpenLoginScreenOnly) {
  // With no login screen open, the four calls must report false.
  EXPECT_FALSE(Port().ShowLoginMessage(u"Wrong password", 0));
  EXPECT_FALSE(Port().ShowLoginNickList());
  EXPECT_FALSE(Port().ShowLoginServerList());
  EXPECT_FALSE(Port().CloseLoginScreen());

  // The account is filled before the screen opens, so the nick and server pages have entries to
  // show.
  FillAccount(GameClient::Instance().GetLoginData(), {{"Alpha1", 1, 5}, {"Bravo2", 1, 5}},
              {{"Main", 3}, {"Spare", 7}});
  auto login = MakeIntrusive<LoginScreen>();
  GUIManager::Instance().PushScreen(login, 0, true);
  script->Idle();
  EXPECT_TRUE(Port().ShowLoginMessage(u"Wrong password", 3));
  EXPECT_EQ(login->GetCurrentPage(), LoginScreen::kMessagePage);
  // The second argument of ShowLoginMessage becomes the page to go back to.
  EXPECT_EQ(login->GetReturnPage(), 3);
  EXPECT_TRUE(Port().ShowLoginNickList());
  EXPECT_EQ(login->GetCurrentPage(), LoginScreen::kNickPage);
  EXPECT_TRUE(Port().ShowLoginServerList());
  EXPECT_EQ(login->GetCurrentPage(), LoginScreen::kServerPage);
  EXPECT_TRUE(Port().CloseLoginScreen());
  // Closing is not checked at once: the screen gets 30 idle rounds to leave the stack.
  script->Idle(30);
  EXPECT_FALSE(FindLoginScreen());
  EXPECT_TRUE(GUIManager::Instance().GetScreenList().empty());
}

TEST_F(ClientScreenPortTest, MainMenuAndPopupCalls) {
  // A refresh without a menu must not open one, so the stack stays empty.
  EXPECT_FALSE(Port().RefreshMainMenu());
  EXPECT_TRUE(GUIManager::Instance().GetScreenList().empty());

  // This popup lies on the stack before the menu is shown. The expected list holds the menu alone,
  // so ShowMainMenu has to clear what was there.
  GUIManager::Instance().PushScreen(MakeIntrusive<PopupScreen>(PopupScreen::kKindInfo), 0, true);
  Port().ShowMainMenu();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"MainMenuScreen"});
  const IntrusivePtr<MainMenuScreen> menu = FindMainMenuScreen();
  ASSERT_TRUE(menu);
  // The nick is set after the menu is up, so the refresh has to bring it into the welcome text.
  GameClient::Instance().GetAccount().nick = "Alpha1";
  EXPECT_TRUE(Port().RefreshMainMenu());
  EXPECT_EQ(menu->GetRoot()->FindComponent("welcometext", true)->GetCaption(), u"Welcome, Alpha1!");

  Port().ShowMessagePopup(u"Connection lost", true, false);
  const auto popup = StaticPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  ASSERT_TRUE(popup->IsLoaded());
  EXPECT_EQ(popup->GetMessageText()->GetCaption(), u"Connection lost");
  // The popup's text must also reach the log as a warning, exactly once.
  EXPECT_EQ(WarningsWith("Connection lost"), 1);
}

TEST_F(ClientScreenPortTest, InfoAndQuestionPopupsReachTheEngineHelpers) {
  Port().ShowMainMenu();
  const IntrusivePtr<MainMenuScreen> menu = FindMainMenuScreen();
  ASSERT_TRUE(menu);

  Port().ShowInfoPopup(u"Item sold", 0, &OnInfoClosed);
  const auto info = StaticPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  EXPECT_EQ(info->GetLayoutPath(), "/-gui/infoscreen.xml");
  EXPECT_EQ(info->GetMessageText()->GetCaption(), u"Item sold");
  EXPECT_EQ(info->GetMessageText()->GetCaptionStyle().fontSlot, 0);
  script->Idle();
  // Closing through the No handler is what should run OnInfoClosed, which receives the popup
  // itself.
  PopupScreen::OnNo(info->GetNoButton(), 0, 0);
  script->Idle(20);

  // The screen name selects what the Yes callback receives: the main menu, not the question popup.
  Port().ShowQuestionPopup(u"Leave the clan?", "MainMenuScreen", &OnQuestionYes);
  const auto question = StaticPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  EXPECT_EQ(question->GetLayoutPath(), "/-gui/confirmscreen.xml");
  EXPECT_EQ(question->GetMessageText()->GetCaption(), u"Leave the clan?");
  script->Idle();
  PopupScreen::OnYes(question->GetYesButton(), 0, 0);
  script->Idle(20);

  // The test still holds info and menu, so neither address can be reused by another screen and the
  // comparison is reliable. The order matters too: the info popup was closed first.
  const std::vector<std::pair<std::string, const GUIScreen*>> expected = {{"closed", info.get()},
                                                                          {"yes", menu.get()}};
  EXPECT_EQ(CallbackLog(), expected);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"MainMenuScreen"});
}

TEST_F(ClientScreenPortTest, TheLobbyIsSwitchedToAndFoundOnTheStack) {
  GameClient& client = GameClient::Instance();
  auto player = MakeIntrusive<Player>(0, "Alpha1");
  player->area = 1;
  client.SetPlayer(player);
  EXPECT_FALSE(Port().IsLobbyOpen());
  Port().SwitchToLocationScreen();
  // The client is paused as soon as the switch is requested and must run again once the lobby is
  // open.
  EXPECT_TRUE(client.IsPaused());
  // The lobby may take several frames to appear. The limit of 200 turns a lobby that never opens
  // into a failed check instead of an endless loop.
  for (int32_t frame = 0; frame < 200 && !FindLocationScreen(); ++frame) script->Idle();
  EXPECT_TRUE(Port().IsLobbyOpen());
  script->Idle();
  EXPECT_FALSE(client.IsPaused());
  GUIManager::Instance().PopAllScreens();
  EXPECT_FALSE(Port().IsLobbyOpen());
}

TEST_F(ClientScreenPortTest, HostileRequestsOpenNoDialog) {
  // A plain test screen bears the lobby's name, so a lookup by name finds a lobby without loading
  // the real one.
  auto lobby = MakeIntrusive<TestScreen>();
  ASSERT_TRUE(lobby->Load(kStack));
  lobby->SetName(LocationScreen::kName);
  GUIManager::Instance().PushScreen(lobby, 0, true);
  script->Idle();
  // id, sender, nick, clan, kind, lifetime.
  const auto body = [](const std::string& nick, uint32_t kind, int32_t lifetime) {
    testpeer::WireWriter writer;
    writer.I32(31).I64(6001).Str(nick).I16(0).U32(kind).I32(lifetime);
    return writer.Get();
  };
  // A valid request that the cut case and the last check both use. Its first 9 bytes are the
  // 4-byte id and 5 of the sender's 8 bytes, so reading stops inside the sender.
  const testpeer::Bytes whole = body("Bravo2", 0, 60000);
  const struct {
    const char* name;
    testpeer::Bytes body;
    const char* logged;
  } cases[] = {
      {"unknown kind", body("Bravo2", 4294967295u, 60000), "unknown kind 4294967295"},
      {"no nick", body("", 0, 60000), "without a nick"},
      {"negative lifetime", body("Bravo2", 0, -1), "with lifetime -1"},
      {"cut body", testpeer::Bytes(whole.begin(), whole.begin() + 9),
       "HandlePlayerRequest: the body is cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log ties the line count below to the current case.
    log->lines.clear();
    HandlePlayerRequest(MessageOf(211, c.body));
    Port().ShowNextApproveRequest();
    script->Idle();
    // The dialog is absent and the queue is empty too, so the request was dropped outright and not
    // left waiting for a later call.
    EXPECT_FALSE(GUIManager::Instance().FindScreen(ApproveScreen::kName));
    EXPECT_TRUE(PlayerRequestQueue::Instance().GetRequests().empty());
    size_t lines = 0;
    // Counts the log lines that contain the expected text. Exactly one is required, so a silent
    // refusal fails as well as a repeated message.
    for (const auto& line : log->lines) lines += line.text.find(c.logged) != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u);
  }
  // The same steps with the valid body do open the dialog, which shows that the refusals above
  // came from the bodies and not from the way the screens were set up.
  HandlePlayerRequest(MessageOf(211, whole));
  Port().ShowNextApproveRequest();
  EXPECT_TRUE(GUIManager::Instance().FindScreen(ApproveScreen::kName)) << "a sound request is shown";
}

}  // namespace
}  // namespace qlx::test::client_screen_port_test
