#include "client/app/ClientScreenPort.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/LocationScreen.h"
#include "client/lobby/LoginScreen.h"
#include "client/lobby/MainMenuScreen.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "game/model/Player.h"
#include "tests/client/lobby/AccountFixtures.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::client_screen_port_test {
namespace {

// The screens the popup callbacks were given, in order, with the callback's name.
std::vector<std::pair<std::string, const GUIScreen*>>& CallbackLog() {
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
  EXPECT_FALSE(Port().ShowLoginMessage(u"Wrong password", 0));
  EXPECT_FALSE(Port().ShowLoginNickList());
  EXPECT_FALSE(Port().ShowLoginServerList());
  EXPECT_FALSE(Port().CloseLoginScreen());

  FillAccount(GameClient::Instance().GetLoginData(), {{"Alpha1", 1, 5}, {"Bravo2", 1, 5}},
              {{"Main", 3}, {"Spare", 7}});
  auto login = MakeIntrusive<LoginScreen>();
  GUIManager::Instance().PushScreen(login, 0, true);
  script->Idle();
  EXPECT_TRUE(Port().ShowLoginMessage(u"Wrong password", 3));
  EXPECT_EQ(login->GetCurrentPage(), LoginScreen::kMessagePage);
  EXPECT_EQ(login->GetReturnPage(), 3);
  EXPECT_TRUE(Port().ShowLoginNickList());
  EXPECT_EQ(login->GetCurrentPage(), LoginScreen::kNickPage);
  EXPECT_TRUE(Port().ShowLoginServerList());
  EXPECT_EQ(login->GetCurrentPage(), LoginScreen::kServerPage);
  EXPECT_TRUE(Port().CloseLoginScreen());
  script->Idle(30);
  EXPECT_FALSE(FindLoginScreen());
  EXPECT_TRUE(GUIManager::Instance().GetScreenList().empty());
}

TEST_F(ClientScreenPortTest, MainMenuAndPopupCalls) {
  EXPECT_FALSE(Port().RefreshMainMenu());
  EXPECT_TRUE(GUIManager::Instance().GetScreenList().empty());

  GUIManager::Instance().PushScreen(MakeIntrusive<PopupScreen>(PopupScreen::kKindInfo), 0, true);
  Port().ShowMainMenu();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"MainMenuScreen"});
  const IntrusivePtr<MainMenuScreen> menu = FindMainMenuScreen();
  ASSERT_TRUE(menu);
  GameClient::Instance().GetAccount().nick = "Alpha1";
  EXPECT_TRUE(Port().RefreshMainMenu());
  EXPECT_EQ(menu->GetRoot()->FindComponent("welcometext", true)->GetCaption(), u"Welcome, Alpha1!");

  Port().ShowMessagePopup(u"Connection lost", true, false);
  const auto popup = StaticPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  ASSERT_TRUE(popup->IsLoaded());
  EXPECT_EQ(popup->GetMessageText()->GetCaption(), u"Connection lost");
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
  PopupScreen::OnNo(info->GetNoButton(), 0, 0);
  script->Idle(20);

  Port().ShowQuestionPopup(u"Leave the clan?", "MainMenuScreen", &OnQuestionYes);
  const auto question = StaticPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  EXPECT_EQ(question->GetLayoutPath(), "/-gui/confirmscreen.xml");
  EXPECT_EQ(question->GetMessageText()->GetCaption(), u"Leave the clan?");
  script->Idle();
  PopupScreen::OnYes(question->GetYesButton(), 0, 0);
  script->Idle(20);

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
  EXPECT_TRUE(client.IsPaused());
  for (int32_t frame = 0; frame < 200 && !FindLocationScreen(); ++frame) script->Idle();
  EXPECT_TRUE(Port().IsLobbyOpen());
  script->Idle();
  EXPECT_FALSE(client.IsPaused());
  GUIManager::Instance().PopAllScreens();
  EXPECT_FALSE(Port().IsLobbyOpen());
}

}  // namespace
}  // namespace qlx::test::client_screen_port_test
