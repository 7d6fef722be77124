/*
 * Checks what arrangement data the storage screen sends and how a gamble runs from its start to
 * the win. Three tests equip a rifle, flush the change through CloseActivities and read the
 * recorded bodies back with StorageBodies. The other two push a screen themselves and hand it the
 * gamble's answer through ShowGambleResult, with the spin advanced by idle frames. Client,
 * settings and screen stack are singletons, so account, money and settings have to be in place
 * before the screen opens.
 */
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
#include "tests/client/items/storage/StorageRequestFixture.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::unit_storage_screen_request_test {
namespace {

using Storage = ::qlx::UnitStorageScreen;

constexpr int64_t kArtRifleId = 8;

using UnitStorageScreenRequest = StorageRequestFixture;

TEST_F(UnitStorageScreenRequest, ClosingActivitiesSendsTheArrangementOnce) {
  auto screen = OpenAndEquipTheRifle();
  GameClient::Instance().CloseActivities(0);
  // A second flush has nothing left to send.
  GameClient::Instance().CloseActivities(0);
  // Storage and the three units travel in one body, parted by spaces. The list must hold exactly
  // that one string, so a missing send and a repeated one both fail here.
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
  // The second flush runs with the battle over. A change that had merely been postponed would go
  // out now; the empty list shows it was given up.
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
  auto art = WholeItem(kArtRifleId, 50001);
  art->modifications.SetSlot(0, 4);
  client.GetStorage()->Add(art);
  // The second page, where the gamble lives, is allowed only with this named screen below; flags
  // and the setting alone do not open it.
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
  // Until the answer comes the spin may last 120000 ms; the answer cuts this to 4000 ms after the
  // start.
  EXPECT_EQ(start + 120000, screen->GetSpinDeadline());
  EXPECT_TRUE(screen->IsInputSuspended());
  EXPECT_FALSE(screen->GetComponent("page2")->IsEnabled());
  EXPECT_EQ((std::array<int32_t, 3>{-1, -1, -1}), screen->GetReels().stops);
  EXPECT_FALSE(screen->StartGamble());

  client.GetStorage()->FindById(kArtRifleId)->modifications.SetSlot(1, 1);
  // The raised rank is already on the stored item: slot 0 at 4 gives rank 5, slot 1 at 1 makes it
  // 6. The false passed here does not mean a loss, as three equal stops and the win sound follow.
  screen->ShowGambleResult(false);
  EXPECT_EQ(start + 4000, screen->GetSpinDeadline());
  const std::array<int32_t, 3> stops = screen->GetReels().stops;
  EXPECT_EQ(stops[0], stops[1]);
  EXPECT_EQ(stops[1], stops[2]);
  EXPECT_NE(106, stops[0]);

  // The bound of 2000 frames turns a spin that never ends into a failed check instead of a hanging
  // test.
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
  // No spin is running, so the answer must neither start one nor play the win sound.
  screen->ShowGambleResult(false);
  EXPECT_FALSE(screen->IsGambleRunning());
  EXPECT_EQ(0, std::count(sounds.played.begin(), sounds.played.end(), "/sound/sm/slotmachine-win.ogg"));
}

}  // namespace
}  // namespace qlx::test::unit_storage_screen_request_test
