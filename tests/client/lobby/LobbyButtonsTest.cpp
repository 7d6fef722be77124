/*
 * Drives the lobby's buttons by calling their handlers and checks both the widgets and what the
 * client sends. Most tests use an offline fixture, where an observer notes down the game requests
 * the client hands over. The peer fixture signs the client in instead and compares the requests
 * that arrive at the other end, byte for byte. Both let time pass between two chat lines, by
 * frames in the one and by a fake clock in the other, since the chat's flood interval would hold
 * the second line back. Client, lobby state, web addresses and areas are shared, so a change to
 * them outlasts its test unless it is reset.
 */
#include "client/lobby/LobbyButtons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/LobbyRankHandlers.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/AccountInfo.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/WebSites.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/RequestFixture.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TokenLocalizer.h"
#include "tools/testpeer/WebListener.h"

namespace qlx::test {
namespace {

// Every request the game client was handed: "204 <text>" for a chat line, else the id.
class ButtonsSentRecorder : public OutgoingObserver {
 public:
  void OnSend(Server server, const DataGram& message) override {
    if (server != Server::kGame) return;
    if (message.id != 204 || !message.body) {
      sent.push_back(std::to_string(message.id));
      return;
    }
    // The body: the channel key, then the text (uint16 count and UTF-16LE units each).
    const uint8_t* data = message.body->GetData();
    const auto size = static_cast<size_t>(message.BodySize());
    std::string text;
    // With an empty channel key, count 00 00, this gives 2, and the next line steps over the
    // text's own count, so the text starts at byte 4. A body of fewer than two bytes puts the
    // position at its end, and the loop adds nothing.
    size_t at = size >= 2 ? 2u + (data[0] | (data[1] << 8)) : size;
    at += 2;
    // Only the low byte of each unit is kept, which is enough for ASCII commands like /tutorial 1.
    // Testing at + 1 keeps the read inside the body when its length is odd.
    for (; at + 1 < size; at += 2) text += static_cast<char>(data[at]);
    sent.push_back("204 " + text);
  }
  std::vector<std::string> sent;
};

// A lobby that records the units screens its buttons open.
class OpenerRecordingLobby : public LocationScreen {
 public:
  void PushUnitStorageScreen() override { opened.push_back("UnitStorageScreen"); }
  void PushUnitPercScreen() override { opened.push_back("UnitPercScreen"); }
  std::vector<std::string> opened;
};

// The lobby of a player at the tutorial counter.
class LobbyButtonsFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    LobbyState::ResetForTest();
    battle_ = FakeBattle::Install();
    GameClient& client = GameClient::Instance();
    client.SetState(GameClient::kPlayerReceived);
    player_ = MakeIntrusive<Player>(0, "Alpha1");
    player_->level = 3;
    player_->area = 1;
    client.SetPlayer(player_);
    sent_ = std::make_shared<ButtonsSentRecorder>();
    OutgoingObserver::Set(sent_);
  }
  void TearDown() override {
    // The recorder is detached first. The flags are cleared because tests set them in the shared
    // account.
    OutgoingObserver::Set(nullptr);
    GameClient::Instance().GetAccount().flags = 0;
    GameClient::Instance().ResetPlayerState();
    PopupFixture::TearDown();
  }

  // Frames past the chat's flood interval (500 ms), so that a line may go.
  void PassFloodInterval() { script->Idle(40); }
  static IntrusivePtr<PopupScreen> TopPopup() {
    return DynamicPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  }

  IntrusivePtr<LocationScreen> Lobby() {
    auto lobby = MakeIntrusive<LocationScreen>();
    GUIManager::Instance().PushScreen(lobby, 0, true);
    return lobby;
  }

  IntrusivePtr<Player> player_;
  std::shared_ptr<FakeBattle> battle_;
  std::shared_ptr<ButtonsSentRecorder> sent_;
};

// TEST_F names the suite after the fixture class, so these two empty classes give two suites over
// one set-up.
class LobbyTutorial : public LobbyButtonsFixture {};
class LobbyButtons : public LobbyButtonsFixture {};

TEST_F(LobbyTutorial, ButtonsFollowTheTutorialCounter) {
  // Counter 0 leaves the first button enabled and the second visible but disabled with a hint; 1
  // and 2 turn that round. An empty hint in a row means that it is not checked.
  const struct {
    int16_t counter;
    bool firstEnabled;
    bool secondVisible;
    bool secondEnabled;
    std::u16string secondHint;
    std::u16string firstHint;
  } cases[] = {
      {0, true, true, false, u"$hierarchy.Screen.Main.tutorialdisablehint", u""},
      {1, false, false, true, u"", u"$hierarchy.Screen.Main.tutorialcomplete_hint"},
      {2, false, false, true, u"", u"$hierarchy.Screen.Main.tutorialcomplete_hint"},
  };
  for (const auto& c : cases) {
    player_->counters[2] = c.counter;
    // A new lobby for each counter, so that no button keeps the state an earlier case gave it.
    const IntrusivePtr<LocationScreen> lobby = Lobby();
    lobby->UpdateTutorialButtons();
    const IntrusivePtr<GUIComponent> first = lobby->GetComponent("tutorial1btn");
    const IntrusivePtr<GUIComponent> second = lobby->GetComponent("tutorial2btn");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->IsEnabled(), c.firstEnabled) << c.counter;
    EXPECT_EQ(second->IsVisible(), c.secondVisible) << c.counter;
    EXPECT_EQ(second->IsEnabled(), c.secondEnabled) << c.counter;
    if (!c.secondHint.empty()) {
      EXPECT_EQ(second->GetHint(), c.secondHint) << c.counter;
    }
    const IntrusivePtr<GUIComponent> hint = first->FindComponent("hint", true);
    if (!c.firstHint.empty() && hint) {
      EXPECT_EQ(hint->GetCaption(), c.firstHint) << c.counter;
    }
  }
}

TEST_F(LobbyButtons, OnlineCountShowsTheAreaAndTheSum) {
  const ScopedTokenLocalizer texts(
      std::map<std::u16string, std::u16string>{{u"Screen.Main.online", u"%d / %d"}});
  const IntrusivePtr<LocationScreen> lobby = Lobby();
  const IntrusivePtr<GUIComponent> counter = lobby->GetComponent("onlinecounter");
  ASSERT_TRUE(counter);
  // Without a current area there is nothing to show, so the caption must keep the text put in
  // beforehand.
  GameClient::Instance().SetCurrentArea(nullptr);
  counter->SetCaptionText(u"before");
  lobby->UpdateOnlineCount();
  EXPECT_EQ(counter->GetCaption(), u"before");

  LocationManager& areas = LocationManager::Instance();
  ASSERT_GE(areas.GetAreas().size(), 2u);
  int32_t sum = 0;
  // The areas get different counts, 5, 15, 25 and so on, so that the area's number and the sum
  // cannot be mixed up. With two areas the caption would read "5 / 20".
  int16_t count = 5;
  for (const auto& [id, area] : areas.GetAreas()) {
    area->players = count;
    sum += count;
    count = static_cast<int16_t>(count + 10);
  }
  // The first area in the map is the one that got 5, the number the caption must begin with.
  const IntrusivePtr<LocationArea> area = areas.GetAreas().begin()->second;
  GameClient::Instance().SetCurrentArea(area);
  lobby->UpdateOnlineCount();
  EXPECT_EQ(counter->GetCaption(), u"5 / " + WidenString(std::to_string(sum)));
  EXPECT_EQ(lobby->GetComponent("areatitle")->GetHint(), counter->GetCaption());
  areas.ResetDynamicState(false);
}

TEST_F(LobbyTutorial, TutorialButtonStartsTheTutorialOnlyAtCounterZero) {
  const IntrusivePtr<LocationScreen> lobby = Lobby();
  const struct {
    int16_t counter;
    std::vector<std::string> sent;
  } cases[] = {{0, {"204 /tutorial 1"}}, {1, {}}, {2, {}}};
  for (const auto& c : cases) {
    player_->counters[2] = c.counter;
    // The interval has to pass before each click; otherwise silence at counters 1 and 2 could come
    // from the flood limit and not from the counter.
    PassFloodInterval();
    sent_->sent.clear();
    OnTutorialButton(lobby->GetComponent("tutorial1btn"), 0, 0);
    EXPECT_EQ(sent_->sent, c.sent) << c.counter;
  }
}

TEST_F(LobbyTutorial, SkipConfirmedLeavesTheTutorialForTheGameList) {
  player_->counters[2] = 0;
  const IntrusivePtr<LocationScreen> lobby = Lobby();
  // Tab 0 is the one the confirmation hides; starting there makes the move to the game list
  // visible.
  lobby->SelectTab(0);
  PassFloodInterval();
  OnSkipTutorialButton(lobby->GetComponent("skiptutorialbtn"), 0, 0);
  const IntrusivePtr<PopupScreen> popup = TopPopup();
  ASSERT_TRUE(popup && popup->IsLoaded());
  EXPECT_EQ(popup->GetMessageText()->GetCaption(), u"$hierarchy.Screen.Main.SkipTutorialQuery");
  ASSERT_EQ(popup->GetYesCallback(), &OnSkipTutorialConfirmed);
  // Opening the question sends nothing. The line goes out only when the yes callback runs.
  EXPECT_TRUE(sent_->sent.empty());

  popup->GetYesCallback()(popup);
  EXPECT_EQ(player_->counters[2], 2);
  EXPECT_FALSE(lobby->GetTabButton(0)->IsVisible());
  EXPECT_TRUE(lobby->GetTabButton(kLobbyTabGameList)->IsVisible());
  EXPECT_TRUE(lobby->GetTabButton(kLobbyTabNewGame)->IsVisible());
  EXPECT_EQ(LobbyState::Instance().GetCurrentTab(), kLobbyTabGameList);
  EXPECT_EQ(sent_->sent, (std::vector<std::string>{"204 /tutorial 0"}));
}

TEST_F(LobbyButtons, ShopOpensWithAnActivatedAccountElseOffersTheActivationMail) {
  const IntrusivePtr<LocationScreen> lobby = Lobby();
  GameClient& client = GameClient::Instance();
  // 0x02 lets shop request 112 go out with no popup. Further down, 0x01 alone gets the question
  // about the activation mail and sends no game request.
  client.GetAccount().flags = 0x02;
  OnShopButton(lobby->GetComponent("shopbutton"), 0, 0);
  EXPECT_EQ(sent_->sent, (std::vector<std::string>{"112"}));
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), lobby);

  testpeer::WebListener web;
  ASSERT_NE(web.Port(), 0);
  // Points the web platform at the local listener, so the test sees the request itself. The
  // address is cleared at the end because WebSites is shared.
  WebSites::Instance().webPlatform = "http://127.0.0.1:" + std::to_string(web.Port());
  client.GetLoginData().login = "a@mail.invalid";
  // Only year, month and day reach the query, without leading zeros: year=2021&month=3&day=4.
  client.GetAccount().accountDate = static_cast<int64_t>(MakeFileTime(2021, 3, 4, 5, 6, 7));
  client.GetAccount().flags = 0x01;
  sent_->sent.clear();
  OnShopButton(lobby->GetComponent("shopbutton"), 0, 0);
  EXPECT_TRUE(sent_->sent.empty());
  const IntrusivePtr<PopupScreen> popup = TopPopup();
  ASSERT_TRUE(popup && popup->IsLoaded());
  EXPECT_EQ(popup->GetMessageText()->GetCaption(), u"$hierarchy.Screen.Main.ShopDisabled");
  ASSERT_EQ(popup->GetYesCallback(), &OnActivationMailConfirmed);
  EXPECT_TRUE(web.Requests().empty());
  // The yes returns while the web platform still holds its answer: the request runs off the frame loop.
  web.SetHeld(true);
  // A callback that waited for the answer would be stuck here, since the answer is released only
  // after the request has been seen.
  popup->GetYesCallback()(popup);
  ASSERT_TRUE(web.WaitForRequests(1, 60000));
  web.SetHeld(false);
  ASSERT_EQ(web.Requests().size(), 1u);
  EXPECT_EQ(web.Requests()[0].path,
            "/platform/resendactivation.php?email=a%40mail.invalid&year=2021&month=3&day=4&game=marlek");
  WebSites::Instance().webPlatform.clear();
}

TEST_F(LobbyButtons, UnitsButtonsDoNothingWhileBusyElseOpenTheirScreens) {
  auto lobby = MakeIntrusive<OpenerRecordingLobby>();
  GUIManager::Instance().PushScreen(lobby, 0, true);
  GameClient& client = GameClient::Instance();
  // Closing activities makes the client busy for the given time, and closing them for 0 ends that
  // at once, so one test sees both sides.
  client.CloseActivities(60000);
  ASSERT_TRUE(client.IsBusy());
  OnInventoryButton(lobby->GetComponent("openinventorybtn"), 0, 0);
  OnSkillsButton(lobby->GetComponent("skillsbtn"), 0, 0);
  EXPECT_TRUE(lobby->opened.empty());

  client.CloseActivities(0);
  ASSERT_FALSE(client.IsBusy());
  sent_->sent.clear();
  OnInventoryButton(lobby->GetComponent("openinventorybtn"), 0, 0);
  OnSkillsButton(lobby->GetComponent("skillsbtn"), 0, 0);
  EXPECT_EQ(lobby->opened, (std::vector<std::string>{"UnitStorageScreen", "UnitPercScreen"}));
  // Auto-combat is off: nothing to switch off.
  EXPECT_TRUE(sent_->sent.empty());
}

TEST_F(LobbyButtons, QuitAsksWithoutAMessageOfItsOwn) {
  const IntrusivePtr<LocationScreen> lobby = Lobby();
  OnQuitButton(lobby->GetComponent("quitbutton"), 0, 0);
  const IntrusivePtr<PopupScreen> popup = TopPopup();
  ASSERT_TRUE(popup && popup->IsLoaded());
  // The callback is only compared here; the peer test below runs it and waits for its request.
  EXPECT_EQ(popup->GetYesCallback(), &OnQuitConfirmed);
  EXPECT_EQ(popup->GetComponent("messagetext")->GetCaption(), u"$hierarchy.question")
      << "the layout's own question stands where the popup sets none";
  EXPECT_TRUE(sent_->sent.empty());
}

// The buttons' requests at the peer, from a signed-in client.
class LobbyButtonsPeer : public RequestFixture {
 protected:
  void SetUp() override {
    RequestFixture::SetUp();
    // The clock is replaced before the timer starts. The timer takes over fake time on Update, so
    // each Advance is followed by one.
    clock_ = InstallFakeClock();
    Core::Instance().GetSystemTimer()->Start(true);
    clock_->Advance(100000);
    Core::Instance().GetSystemTimer()->Update();
    SignIn();
  }
  void TearDown() override {
    GameClient::Instance().GetAccount().flags = 0;
    RequestFixture::TearDown();
  }
  // Moves the system timer past the chat's flood interval.
  void PassFloodInterval() {
    clock_->Advance(1000);
    Core::Instance().GetSystemTimer()->Update();
  }

  std::shared_ptr<FakeClock> clock_;
};

// Two zero bytes stand for the empty channel key, 0D 00 for 13 units, and then comes "/autocombat
// 1" with two bytes a character. The off line differs only in its last character, 30 00 instead of
// 31 00.
constexpr char kButtonsAutoCombatOn[] =
    "204: 00 00 0D 00 2F 00 61 00 75 00 74 00 6F 00 63 00 6F 00 6D 00 62 00 61 00 74 00 20 00 31 00";
constexpr char kButtonsAutoCombatOff[] =
    "204: 00 00 0D 00 2F 00 61 00 75 00 74 00 6F 00 63 00 6F 00 6D 00 62 00 61 00 74 00 20 00 30 00";

TEST_F(LobbyButtonsPeer, RandomGameButtonTogglesAutoCombatAndWaitsWhileBusy) {
  GameClient& client = GameClient::Instance();
  // The marker closes each list of requests, so a list holding it alone proves that the click sent
  // nothing.
  const std::string marker = std::string("103: ") + kMarkerBodyHex;
  size_t mark = Mark();
  OnRandomGameButton(nullptr, 0, 0);
  EXPECT_TRUE(client.IsAutoCombat());
  EXPECT_EQ(RequestsUpToMarker(mark), (std::vector<std::string>{kButtonsAutoCombatOn, marker}));

  PassFloodInterval();
  mark = Mark();
  OnRandomGameButton(nullptr, 0, 0);
  EXPECT_FALSE(client.IsAutoCombat());
  EXPECT_EQ(RequestsUpToMarker(mark), (std::vector<std::string>{kButtonsAutoCombatOff, marker}));

  // Time passes first, so that only the busy state can be what stops the third click.
  PassFloodInterval();
  client.CloseActivities(60000);
  mark = Mark();
  OnRandomGameButton(nullptr, 0, 0);
  EXPECT_FALSE(client.IsAutoCombat());
  EXPECT_EQ(RequestsUpToMarker(mark), (std::vector<std::string>{marker}));
}

TEST_F(LobbyButtonsPeer, ShopInventoryAndQuitReachThePeer) {
  GameClient& client = GameClient::Instance();
  const std::string marker = std::string("103: ") + kMarkerBodyHex;
  client.GetAccount().flags = 0x02;
  size_t mark = Mark();
  OnShopButton(nullptr, 0, 0);
  EXPECT_EQ(RequestsUpToMarker(mark), (std::vector<std::string>{"112: ", marker}));

  PassFloodInterval();
  mark = Mark();
  ASSERT_TRUE(client.SetAutoCombat(true));
  // Switching on and switching off are two chat lines, and without a pause the second would be
  // held back.
  PassFloodInterval();
  OnInventoryButton(nullptr, 0, 0);
  EXPECT_FALSE(client.IsAutoCombat());
  EXPECT_EQ(RequestsUpToMarker(mark),
            (std::vector<std::string>{kButtonsAutoCombatOn, kButtonsAutoCombatOff, marker}));

  mark = Mark();
  OnQuitConfirmed(nullptr);
  // The request need not have arrived when the handler returns, so tasks are pumped until the
  // latest one begins with 106. The list is tested for emptiness first, as back on an empty vector
  // is undefined.
  EXPECT_TRUE(PumpTasksUntil([&] {
    const std::vector<std::string> requests = GameRequestsSince(mark);
    return !requests.empty() && requests.back().rfind("106", 0) == 0;
  }));
  EXPECT_EQ(screens_->calls.back(), "ShowMainMenu");
}

}  // namespace
}  // namespace qlx::test
