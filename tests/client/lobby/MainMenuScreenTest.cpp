/*
 * Runs the real main menu against a prepared GameClient. Tests set the client's state first and
 * then push the menu, or call Refresh when it is already open, because that is when the menu turns
 * the data into captions and buttons. A client that is not signed in makes the menu open the login
 * screen above itself. The request tests connect to a local peer and compare the bytes it
 * received, and the charge test catches the address handed to the opener.
 */
#include "client/lobby/MainMenuScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/lobby/LoginScreen.h"
#include "client/net/AccountInfo.h"
#include "client/net/GameClient.h"
#include "client/net/LoginData.h"
#include "client/net/WebSites.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/screen/TransitionScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "game/model/PlayerLock.h"
#include "tests/client/lobby/AccountFixtures.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/TokenLocalizer.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::main_menu_screen_test {
namespace {

// 5 March 2020, 10:00:00 as a file time.
constexpr int64_t kNow = 132'278'760'000'000'000;
// File times count in steps of 100 nanoseconds, so 60 seconds are 600,000,000.
constexpr int64_t kMinute = 600'000'000;

// Adds a fixed time of day, the menu's texts and a ready-made signed-in client to the popup
// fixture.
class MainMenuScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // The clock is pinned so that the remaining ban time comes out the same on every run.
    clock->SetFileTime(static_cast<uint64_t>(kNow), 0);
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(std::map<std::u16string, std::u16string>{
        {u"Screen.Main.welcomeText", u"Welcome, %s!"},
        {u"Screen.Main.warning1", u"Note: %s"},
        {u"msg.lockkind1", u"Locked: %s"},
        {u"msg.lockkind0", u"Banned: %s"},
        {u"msg.exit_locked", u"The account is locked."},
        {u"playerlocationstatus.bannedfor", u"Banned for %d h %d min"},
        {u"Autorization.playerdelete_popup", u"Delete? %d hours."},
        {u"Autorization.playerdelete_code", u" Code."},
        {u"Autorization.playerdelete_hint", u"The code"},
        {u"Autorization.pagetitle0", u"Sign in"},
        {u"Autorization.pagetitle3", u"Choose a nick"},
    }));
  }

  // The client signed in as Alpha1 with the flags and one lock of the kind.
  static void SignedIn(uint8_t flags, int16_t kind) {
    // Writes straight into the shared client and stands in for a sign-in. Call it before PushMenu,
    // or follow it with Refresh. It sets the balance, level and countdown again on each call, so
    // changes to those values must come after it.
    GameClient& client = GameClient::Instance();
    client.SetState(GameClient::kEntered);
    client.GetAccount().nick = "Alpha1";
    client.GetAccount().flags = flags;
    client.GetAccountLocks().total = 100;
    // The lock ends 90 minutes after the pinned time and costs 150, more than the balance of 100,
    // so by default it cannot be paid off.
    client.GetAccountLocks().locks = {
        MakeIntrusive<PlayerLock>(0, kNow + 90 * kMinute, kNow, kind, 150, u"flood #{!0xFF00FF00}x")};
    LoginData& data = client.GetLoginData();
    data.playerId = 77;
    // Level 3 with no pending deletion is what makes the delete button visible; a test that wants
    // it hidden raises the level to 20.
    data.playerLevel = 3;
    data.deletionCountdown = -1;
  }

  // The frame after the push loads the menu and runs its first pass. If the client is not signed
  // in, that pass is also where the login screen starts to open.
  IntrusivePtr<MainMenuScreen> PushMenu() {
    auto menu = MakeIntrusive<MainMenuScreen>();
    GUIManager::Instance().PushScreen(menu, 0, true);
    script->Idle();
    return menu;
  }

  static IntrusivePtr<GUIComponent> Part(const GUIScreen& screen, const std::string& name) {
    return screen.GetRoot()->FindComponent(name, true);
  }
  static float LayerX(const MainMenuScreen& menu, size_t index) {
    return menu.GetLayers()[index]->GetPosition().x;
  }
};

TEST_F(MainMenuScreenTest, TheLayoutHoldsEveryPartAndTheLayersMeetAtTheCentre) {
  const IntrusivePtr<MainMenuScreen> menu = PushMenu();
  ASSERT_TRUE(menu->IsLoaded());
  EXPECT_EQ(WarningsWith(""), 0);
  EXPECT_EQ(menu->GetName(), "MainMenuScreen");
  EXPECT_EQ(FindMainMenuScreen(), menu);
  EXPECT_EQ(menu->GetInputMode(), Screen::kInputBelowTop);
  // Only the beginning is compared, as the rest of the caption depends on the build.
  EXPECT_EQ(Part(*menu, "version")->GetCaption().substr(0, 7), u"(build ");
  // Nobody is signed in yet, so the menu's buttons and the lock panel stay hidden.
  EXPECT_FALSE(Part(*menu, "menublock")->IsVisible());
  EXPECT_FALSE(Part(*menu, "lockpanel")->IsVisible());
  const IntrusivePtr<GUIGrid>& locks = menu->GetLockGrid();
  ASSERT_TRUE(locks);
  EXPECT_EQ(locks->GetName(), "lockgrid");
  EXPECT_EQ(locks->GetRowCount(), 4);
  EXPECT_EQ(locks->GetCellWidth(), 520.0f);
  EXPECT_EQ(locks->GetCellHeight(), 17.0f);
  EXPECT_EQ(locks->GetBackgroundColor(), 0x88000000u);
  EXPECT_EQ(locks->GetSelectorColor(), 0xFF999999u);
  EXPECT_EQ(locks->GetEnabledCursor(), 0);
  // The grid is built in code and has to sit inside the lock panel to be hidden along with it.
  EXPECT_TRUE(locks->GetRoot()->IsDescendantOf(Part(*menu, "lockpanel").get()));
  // At the middle position every layer's centre sits at the screen's.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(LayerX(*menu, i), 0.0f) << i;
}

TEST_F(MainMenuScreenTest, TheBackgroundDriftsWithTheMouseAndStopsAtTheEnd) {
  // Signed in, so that no login screen opens over the menu while the frames run.
  SignedIn(0, 1);
  const IntrusivePtr<MainMenuScreen> menu = PushMenu();
  // The mouse rests at the centre, where its distance is zero, so even 120 frames must not move
  // anything.
  script->Run(Frame(0, 0).Times(120));
  EXPECT_EQ(menu->GetDriftPosition(), 0.5f);
  EXPECT_EQ(LayerX(*menu, 0), 0.0f);
  // The right edge of an 800 screen: the layers' right edges meet the screen's, 400 − width / 2 (the widths
  // they are drawn at: 2600, 2750, 2900, 3050).
  script->Run(Frame(400, 0).Times(300));
  EXPECT_EQ(menu->GetDriftPosition(), 1.0f);
  // For the first layer 400 - 2600 / 2 = -900. Wider layers have further to go in the same time,
  // up to -1125 for the last, which gives the background its depth.
  EXPECT_EQ(LayerX(*menu, 0), -900.0f);
  EXPECT_EQ(LayerX(*menu, 1), -975.0f);
  EXPECT_EQ(LayerX(*menu, 2), -1050.0f);
  EXPECT_EQ(LayerX(*menu, 3), -1125.0f);
}

TEST_F(MainMenuScreenTest, RefreshShowsTheGreetingTheMoneyAndTheLocks) {
  SignedIn(AccountInfo::kLocked, 1);
  const IntrusivePtr<MainMenuScreen> menu = PushMenu();
  EXPECT_TRUE(Part(*menu, "menublock")->IsVisible());
  EXPECT_TRUE(Part(*menu, "lockpanel")->IsVisible());
  EXPECT_EQ(Part(*menu, "welcometext")->GetCaption(), u"Welcome, Alpha1!");
  // There is neither a pending deletion nor a warning, so the line is hidden rather than left
  // empty.
  EXPECT_FALSE(Part(*menu, "attentiontext")->IsVisible());
  EXPECT_TRUE(Part(*menu, "deletebutton")->IsVisible());
  EXPECT_EQ(Part(*menu, "cashvalue")->GetCaption(), u"100#{ec}");
  EXPECT_EQ(Part(*menu, "unlockcost")->GetCaption(), u"150#{ec}");
  // The balance of 100 does not cover 150. Play is off because the account is locked, and charging
  // is off because kQuitFlag is not set.
  EXPECT_FALSE(Part(*menu, "unlockbutton")->IsEnabled());
  EXPECT_FALSE(Part(*menu, "playbutton")->IsEnabled());
  EXPECT_FALSE(Part(*menu, "chargebutton")->IsEnabled());
  EXPECT_TRUE(Part(*menu, "unlockpanel")->IsVisible());
  EXPECT_TRUE(Part(*menu, "banduration")->IsVisible());
  // The 90 minutes of the lock, split into hours and minutes.
  EXPECT_EQ(Part(*menu, "banduration")->GetCaption(), u"Banned for 1 h 30 min");
  ASSERT_EQ(menu->GetLockGrid()->GetItemCount(), 1);

  // A lock that cannot be lifted hides the ways to lift it; the balance now covers the cost.
  SignedIn(AccountInfo::kLocked | AccountInfo::kQuitFlag, 0);
  // Exactly the cost, which is enough. It has to follow SignedIn, which puts the balance back to
  // 100.
  GameClient::Instance().GetAccountLocks().total = 150;
  GameClient::Instance().GetLoginData().playerLevel = 20;
  // The menu is already open, so the new data shows only after a refresh.
  menu->Refresh();
  EXPECT_FALSE(Part(*menu, "unlockpanel")->IsVisible());
  EXPECT_FALSE(Part(*menu, "chargepanel")->IsVisible());
  EXPECT_FALSE(Part(*menu, "banduration")->IsVisible());
  // The button follows the balance alone, so it is enabled even while its panel is hidden.
  EXPECT_TRUE(Part(*menu, "unlockbutton")->IsEnabled());
  EXPECT_TRUE(Part(*menu, "chargebutton")->IsEnabled());
  EXPECT_FALSE(Part(*menu, "deletebutton")->IsVisible());
  // Still one row: a refresh rebuilds the list instead of adding to it.
  EXPECT_EQ(menu->GetLockGrid()->GetItemCount(), 1);

  // Unlocked: play, no lock panel.
  SignedIn(0, 1);
  GameClient::Instance().GetAccount().warning = "Check #{:www:x}mail";
  menu->Refresh();
  EXPECT_FALSE(Part(*menu, "lockpanel")->IsVisible());
  EXPECT_TRUE(Part(*menu, "playbutton")->IsEnabled());
  EXPECT_TRUE(Part(*menu, "attentiontext")->IsVisible());
  EXPECT_EQ(Part(*menu, "attentiontext")->GetCaption(), u"Note: Check mail");
}

TEST_F(MainMenuScreenTest, BeforeSignInTheLoginScreenOpensOnThePageTheStateAsks) {
  GameClient& client = GameClient::Instance();
  // The exit reason is set together with a finished login to show which one wins: the reason is
  // shown first, and the nick list has to wait.
  client.SetExitReason(4);
  client.GetLoginData().loginStatus = 0;
  // Two nicks, so that the nick page has a choice to offer and is not skipped later on.
  FillAccount(client.GetLoginData(), {{"Alpha1", 1, 5}, {"Bravo2", 1, 5}}, {{"Main", 3}, {"Spare", 7}});
  const IntrusivePtr<MainMenuScreen> menu = PushMenu();
  script->Idle();
  IntrusivePtr<LoginScreen> login = FindLoginScreen();
  ASSERT_TRUE(login);
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), login);
  EXPECT_EQ(login->GetCurrentPage(), LoginScreen::kMessagePage);
  EXPECT_EQ(login->GetRoot()->FindComponent("page5", true)->FindComponent("messagetext", true)->GetCaption(),
            u"#[*0]#{warning}\n\n#{!0xFFFF0000}The account is locked.");
  // Showing the reason uses it up. Otherwise the same message would come back each time the login
  // screen closed.
  EXPECT_EQ(client.GetExitReason(), 0);
  // While a login screen is open the menu must not push another one, so the same screen is still
  // found after three more frames.
  script->Idle(3);
  EXPECT_EQ(FindLoginScreen(), login);

  // The next pass after the login screen left: the nick list.
  GUIManager::Instance().PopScreen(login);
  // The reason is gone and the status is still 0, so the menu now asks for a nick.
  script->Idle(2);
  login = FindLoginScreen();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->GetCurrentPage(), LoginScreen::kNickPage);

  GUIManager::Instance().PopScreen(login);
  // Without a status there is no login to continue from, so the next screen starts at the login
  // page.
  client.GetLoginData().loginStatus = LoginData::kNoStatus;
  client.GetLoginData().login = "player";
  script->Idle(2);
  login = FindLoginScreen();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->GetCurrentPage(), LoginScreen::kLoginPage);
}

TEST_F(MainMenuScreenTest, DeletingAskForConfirmationOrACodeByLevel) {
  SignedIn(0, 1);
  const IntrusivePtr<MainMenuScreen> menu = PushMenu();
  MainMenuScreen::OnDeleteButton(Part(*menu, "deletebutton"), 0, 0);
  // The popup is taken as the top screen, so this works only right after the button's handler has
  // pushed it.
  auto popup = StaticPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  ASSERT_TRUE(popup->IsLoaded());
  EXPECT_EQ(popup->GetLayoutPath(), "/-gui/confirmscreen.xml");
  EXPECT_EQ(popup->GetMessageText()->GetCaption(), u"Delete? 72 hours.");
  // Comparing the callback is enough here; the request it sends is checked in the test of the
  // buttons.
  EXPECT_EQ(popup->GetYesCallback(), &MainMenuScreen::OnDeleteConfirmed);
  // The first popup is removed so that the top screen is the second one in the next step.
  GUIManager::Instance().PopScreen(popup);

  // At level 9 the popup uses the layout with an input box, and 168 hours is the upper limit of
  // the delay.
  GameClient::Instance().GetLoginData().playerLevel = 9;
  MainMenuScreen::OnDeleteButton(Part(*menu, "deletebutton"), 0, 0);
  popup = StaticPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  ASSERT_TRUE(popup->IsLoaded());
  EXPECT_EQ(popup->GetLayoutPath(), "/-gui/inputscreen.xml");
  EXPECT_EQ(popup->GetMessageText()->GetCaption(), u"Delete? 168 hours.\n\n#{!0xFFFF0000} Code.");
  EXPECT_FALSE(popup->GetYesButton()->IsEnabled());
  ASSERT_TRUE(popup->GetEditBox());
  EXPECT_EQ(popup->GetEditBox()->GetMaxLength(), 40);
  // 32 characters are one too few. The hyphen added below makes 33 and enables the button, still
  // within the box's limit of 40.
  popup->GetEditBox()->SetText(u"0123456789abcdef0123456789ABCDEF");
  EXPECT_FALSE(popup->GetYesButton()->IsEnabled());
  popup->GetEditBox()->SetText(u"0123456789abcdef0123456789ABCDEF-");
  EXPECT_TRUE(popup->GetYesButton()->IsEnabled());
}

// The body of the last request of that id the peer received, after running frames until it came.
std::optional<std::string> ReceivedBody(testpeer::PeerServer& peer, FrameScript& frames, uint16_t id) {
  // Looks in the journal first, then runs a frame and waits briefly, because sending needs frames
  // on the client's side as well as time for the peer. The number of attempts is limited, so a
  // request that never comes fails the test instead of hanging it.
  for (int32_t attempt = 0; attempt < 300; ++attempt) {
    for (const auto& entry : peer.Journal()) {
      if (entry.id == id) return entry.bodyHex;
    }
    frames.Idle();
    peer.WaitFor(id, 5);
  }
  // No request is different from a request without content, which returns an empty string.
  return std::nullopt;
}

TEST_F(MainMenuScreenTest, TheButtonsSendTheirRequests) {
  testpeer::PeerServer peer;
  const uint16_t port = peer.AddListener("game");
  GameClient& client = GameClient::Instance();
  ASSERT_TRUE(client.Connect("127.0.0.1", port));
  // Eight different bytes, so that the order in which they are sent can be seen in the expected
  // body.
  client.SetMachineId(0x0102030405060708);
  SignedIn(AccountInfo::kLocked, 1);
  // Raised above the cost of 150, because the unlock button is off with the default balance.
  client.GetAccountLocks().total = 500;
  const IntrusivePtr<MainMenuScreen> menu = PushMenu();
  ASSERT_TRUE(Part(*menu, "unlockbutton")->IsEnabled());
  MainMenuScreen::OnUnlockButton(Part(*menu, "unlockbutton"), 0, 0);
  // The button goes off as soon as it is used, so a second click cannot send the request again
  // while the first is pending.
  EXPECT_FALSE(Part(*menu, "unlockbutton")->IsEnabled());
  EXPECT_TRUE(client.IsPendingEnter());
  // The unlock request carries no data, so an empty body is the expected result.
  EXPECT_EQ(ReceivedBody(peer, *script, 109), "");

  // Locked: play fades to team making.
  MainMenuScreen::OnPlayButton(Part(*menu, "playbutton"), 0, 0);
  const IntrusivePtr<Screen> fade = GUIManager::Instance().GetTopScreen();
  EXPECT_NE(dynamic_cast<TransitionScreen*>(fade.get()), nullptr);
  EXPECT_TRUE(client.IsPaused());
  // The fade is taken away so that the menu is on top again for the unlocked case.
  GUIManager::Instance().PopScreen(fade);
  client.GetAccount().flags = 0;
  // Paused is set by hand so that the check below proves the handler cleared it, rather than
  // finding it already clear.
  client.SetPaused(true);
  MainMenuScreen::OnPlayButton(Part(*menu, "playbutton"), 0, 0);
  EXPECT_FALSE(Part(*menu, "playbutton")->IsEnabled());
  EXPECT_FALSE(client.IsPaused());
  // Player id 77 is 4D, followed by the machine id. Both are eight bytes with the lowest byte
  // first, so the machine id appears reversed, from 08 down to 01.
  EXPECT_EQ(ReceivedBody(peer, *script, 103), "4D 00 00 00 00 00 00 00 08 07 06 05 04 03 02 01 00");

  client.GetLoginData().playerLevel = 9;
  MainMenuScreen::OnDeleteButton(Part(*menu, "deletebutton"), 0, 0);
  const auto popup = StaticPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  // The blank and the "!" are dropped, leaving 8 + 25 = 33 characters, just enough for a valid
  // code.
  popup->GetEditBox()->SetText(u"ab-CD_9 x!0123456789012345678901234");
  MainMenuScreen::OnDeleteConfirmed(popup);
  // The body starts with the length in two bytes, low byte first: 33 is 21 00. The filtered code
  // follows as plain characters.
  EXPECT_EQ(
      ReceivedBody(peer, *script, 102),
      "21 00 61 62 2D 43 44 5F 39 78 30 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 38 39 30 31 32 33 "
      "34");
}

TEST_F(MainMenuScreenTest, TheChargeButtonOpensTheChargePageBuiltByTheRefresh) {
  SignedIn(AccountInfo::kQuitFlag | 0x01, 1);
  GameClient& client = GameClient::Instance();
  client.GetAccount().webHash = "0123abcd";
  // 315,360,000,000,000 ticks are 365 days, so the account is one tick older than two such years.
  // That is the s=2 in the address.
  client.GetAccount().accountDate = kNow - 2 * 315'360'000'000'000 - 1;
  WebSites::Instance().shopSite = "https://shop.invalid";
  const IntrusivePtr<MainMenuScreen> menu = PushMenu();
  ASSERT_TRUE(Part(*menu, "chargebutton")->IsEnabled());

  // The menu is pushed before the folder changes, because layouts are found relative to the
  // working folder. The opener is declared after the folder and so is destroyed before it.
  const ScopedWorkingFolder work;
  const FakeOpener opener(work.Path());
  MainMenuScreen::OnChargeButton(Part(*menu, "chargebutton"), 0, 0);
  // The opener must be called with a single argument, so the whole address has to arrive in one
  // piece, including its "&" characters. The g=1 goes with the lowest flag bit set above.
  EXPECT_EQ(opener.WaitForOpener(),
            "1\n[https://shop.invalid/shop/charge.php?login=Alpha1&hash=0123abcd&s=2&g=1]\n");
  // The hash belongs in the address alone and must not be written to the log.
  EXPECT_FALSE(log->HasLineWith("0123abcd"));
}

}  // namespace
}  // namespace qlx::test::main_menu_screen_test
