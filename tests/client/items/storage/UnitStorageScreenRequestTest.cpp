#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/items/storage/UnitStorageFileState.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/requests/AccountRequests.h"
#include "client/settings/UserConfig.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::unit_storage_screen_request_test {
namespace {

using Storage = ::qlx::UnitStorageScreen;

constexpr int64_t kOwnPlayerId = 5001;
constexpr int64_t kArtRifleId = 8;

// The storage after the rifle went into unit 0's first weapon slot: owner 77, capacity 8, one medikit
// (id 7, prototype 20001, count 1, durability 100).
constexpr char kStorageAfterHex[] =
    "4D 00 00 00 00 00 00 00 08 00 01 00 "
    "07 00 00 00 00 00 00 00 21 4E 01 00 64 00";
// Unit 0: slots 0, 1, 0; container 7001, capacity 12, the rifle (id 1, prototype 50001, count 1,
// durability 100, no upgrades, no modifications).
constexpr char kUnit0AfterHex[] =
    "00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "59 1B 00 00 00 00 00 00 0C 00 01 00 "
    "01 00 00 00 00 00 00 00 51 C3 01 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
// Units 1 and 2: empty slots and empty containers 7002 and 7003 of capacity 12.
constexpr char kUnit1Hex[] =
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "5A 1B 00 00 00 00 00 00 0C 00 00 00";
constexpr char kUnit2Hex[] =
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "5B 1B 00 00 00 00 00 00 0C 00 00 00";

IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  stuff->count = 1;
  stuff->durability = 100;
  return stuff;
}

// A client entered on the peer's game listener with the real screen port; three units with empty
// backpacks and a storage of a rifle and a medikit.
class UnitStorageScreenRequestFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    Storage::ResetStateForTest();
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    battle = FakeBattle::Install(false);
    ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
    port = peer.AddListener("game");
    GameClient& client = GameClient::Instance();
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    client.SetState(GameClient::kEntered);
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = kOwnPlayerId;
    player->level = 12;
    player->unitIds = {7001, 7002, 7003};
    client.SetPlayer(player);
    for (int32_t i = 0; i < 3; ++i) {
      auto unit = MakeIntrusive<Unit>(7001 + i, 0);
      unit->stats->skills.fill(50);
      client.SetTeamUnit(i, unit);
      client.SetUnitContainer(i, MakeIntrusive<GameContainer>(7001 + i, 12));
    }
    auto storage = MakeIntrusive<GameContainer>(77, 8);
    storage->Add(Item(1, 50001));
    storage->Add(Item(7, 20001));
    client.SetStorage(storage);
    UserConfig::Instance().GetSettings().screenDescriptions[1] = true;
  }
  void TearDown() override {
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    GameClient::Instance().ResetPlayerState();
    BattlePortRegistry::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    GameSettings::Instance().gambleenabled = false;
    Storage::ResetStateForTest();
    PopupFixture::TearDown();
  }
  IntrusivePtr<Storage> OpenAndEquipTheRifle() {
    auto screen = MakeIntrusive<Storage>(0);
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    screen->ClickCell(1, 0);
    screen->ClickCell(3, 0);
    EXPECT_EQ(1, screen->GetModel().GetWorkingSlots()[1]);
    return screen;
  }

  // The 209 bodies up to the marker request, which fences what came before.
  std::vector<std::string> StorageBodies() {
    EXPECT_TRUE(SendEnterLocation(kOwnPlayerId));
    for (int32_t i = 0; i < 600 && Bodies(103).empty(); ++i) {
      script->Idle();
      peer.WaitFor(103, 50);
    }
    EXPECT_FALSE(Bodies(103).empty());
    return Bodies(209);
  }
  std::vector<std::string> Bodies(uint16_t id) const {
    std::vector<std::string> bodies;
    for (const auto& entry : peer.Journal()) {
      if (entry.id == id) bodies.push_back(entry.bodyHex);
    }
    return bodies;
  }

  testpeer::PeerServer peer;
  uint16_t port = 0;
  std::shared_ptr<FakeBattle> battle;
  RecordingSoundPlayer sounds;
};

using UnitStorageScreenRequest = UnitStorageScreenRequestFixture;

TEST_F(UnitStorageScreenRequest, ClosingActivitiesSendsTheArrangementOnce) {
  auto screen = OpenAndEquipTheRifle();
  GameClient::Instance().CloseActivities(0);
  // A second flush has nothing left to send.
  GameClient::Instance().CloseActivities(0);
  EXPECT_EQ((std::vector<std::string>{std::string(kStorageAfterHex) + " " + kUnit0AfterHex + " " + kUnit1Hex +
                                      " " + kUnit2Hex}),
            StorageBodies());
  EXPECT_EQ(1, GameClient::Instance().GetTeamUnit(0)->slotStuffIds[1]);
}

TEST_F(UnitStorageScreenRequest, DuringABattleTheChangeIsDropped) {
  auto screen = OpenAndEquipTheRifle();
  battle->running = true;
  GameClient::Instance().CloseActivities(0);
  battle->running = false;
  GameClient::Instance().CloseActivities(0);
  EXPECT_TRUE(StorageBodies().empty());
}

TEST_F(UnitStorageScreenRequest, NoSendKeepsTheFlushSilent) {
  auto screen = OpenAndEquipTheRifle();
  screen->SetNoSend(true);
  GameClient::Instance().CloseActivities(0);
  GUIManager::Instance().PopScreen(screen);
  screen = nullptr;
  script->Idle(3);
  EXPECT_TRUE(StorageBodies().empty());
}

// A modified rifle (rank 5) of the storage in the art slot of a paid account with money for a gamble;
// the answer raises its rank by one.
TEST_F(UnitStorageScreenRequest, AnsweredGambleSpinsAndEndsOnTheWin) {
  GameClient& client = GameClient::Instance();
  client.GetAccount().flags = 0x02;
  GameSettings::Instance().gambleenabled = true;
  client.GetPlayer()->statistics[9] = 20000;  // money
  auto art = Item(kArtRifleId, 50001);
  art->modifications.SetSlot(0, 4);
  client.GetStorage()->Add(art);
  auto lobby = Push(kStack);
  lobby->SetName("LocationScreen");
  UnitStorageState().artItemId = kArtRifleId;
  auto screen = MakeIntrusive<Storage>(0);
  GUIManager::Instance().PushScreen(screen, 0, true);
  script->Idle();
  ASSERT_TRUE(screen->IsSecondPageAllowed());
  screen->ShowPage(1);
  EXPECT_EQ(5, screen->GetArtRank());
  ASSERT_GT(screen->GetGambleCost(), 0);
  EXPECT_TRUE(screen->GetComponent("startgamblebutton")->IsEnabled());

  // The last chat line lies past the flood pause.
  client.SetLastChatTime(static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()) - 1000);
  const auto start = static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime());
  ASSERT_TRUE(screen->StartGamble());
  EXPECT_EQ(start + 120000, screen->GetSpinDeadline());
  EXPECT_TRUE(screen->IsInputSuspended());
  EXPECT_FALSE(screen->GetComponent("page2")->IsEnabled());
  EXPECT_EQ((std::array<int32_t, 3>{-1, -1, -1}), screen->GetReels().stops);
  EXPECT_FALSE(screen->StartGamble());

  client.GetStorage()->FindById(kArtRifleId)->modifications.SetSlot(1, 1);
  screen->ShowGambleResult(false);
  EXPECT_EQ(start + 4000, screen->GetSpinDeadline());
  const std::array<int32_t, 3> stops = screen->GetReels().stops;
  EXPECT_EQ(stops[0], stops[1]);
  EXPECT_EQ(stops[1], stops[2]);
  EXPECT_NE(106, stops[0]);

  for (int32_t i = 0; i < 2000 && screen->IsGambleRunning(); ++i) script->Idle();
  EXPECT_FALSE(screen->IsGambleRunning());
  EXPECT_FALSE(screen->IsInputSuspended());
  EXPECT_TRUE(screen->GetComponent("page2")->IsEnabled());
  EXPECT_EQ(1, std::count(sounds.played.begin(), sounds.played.end(), "/sound/sm/slotmachine-win.ogg"));
  EXPECT_EQ(3, std::count(sounds.played.begin(), sounds.played.end(), "/sound/sm/slotmachine-stop.ogg"));
  EXPECT_EQ(6, screen->GetArtRank());
}

TEST_F(UnitStorageScreenRequest, AnswerWhileIdleOnlyRebuilds) {
  auto screen = MakeIntrusive<Storage>(0);
  GUIManager::Instance().PushScreen(screen, 0, true);
  script->Idle();
  screen->ShowGambleResult(false);
  EXPECT_FALSE(screen->IsGambleRunning());
  EXPECT_EQ(0, std::count(sounds.played.begin(), sounds.played.end(), "/sound/sm/slotmachine-win.ogg"));
}

}  // namespace
}  // namespace qlx::test::unit_storage_screen_request_test
