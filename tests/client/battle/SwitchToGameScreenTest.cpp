/*
 * Checks that switching to the game screen silences an open storage screen that still has unsent
 * changes. Both tests push the screen, move unit 0's items into the storage and flush; an observer
 * on the game client records the ids of the requests that result. One calls the switch before the
 * flush and expects no request, the other leaves it out and expects one.
 */
#include "client/battle/SwitchToGameScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/settings/UserConfig.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::switch_to_game_screen_test {
namespace {

// The ids of the requests handed to the game client.
class SwitchSends : public OutgoingObserver {
 public:
  void OnSend(Server, const DataGram& message) override { ids.push_back(message.id); }
  std::vector<int32_t> ids;
};

// An open storage screen with a pending change: unit 0's medikit moved into the storage.
class SwitchToGameScreenFixture : public PopupFixture {
 protected:
  // Fills the global game client with one player, three units and their containers, and a storage.
  // Ids 7001 + i match the player's unitIds by index. The screen itself is opened by each test.
  void SetUp() override {
    PopupFixture::SetUp();
    UnitStorageScreen::ResetStateForTest();
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    FakeScreens::Install(false);
    battle = FakeBattle::Install(false);
    sends = std::make_shared<SwitchSends>();
    OutgoingObserver::Set(sends);
    GameClient& client = GameClient::Instance();
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->unitIds = {7001, 7002, 7003};
    client.SetPlayer(player);
    for (int32_t i = 0; i < 3; ++i) {
      client.SetTeamUnit(i, MakeIntrusive<Unit>(7001 + i, 0));
      client.SetUnitContainer(i, MakeIntrusive<GameContainer>(7001 + i, 12));
    }
    auto medikit = MakeIntrusive<Stuff>();
    medikit->SetPrototype(20001);
    medikit->id = 7;
    client.GetUnitContainer(0)->Add(medikit);
    client.SetStorage(MakeIntrusive<GameContainer>(77, 8));
    UserConfig::Instance().GetSettings().screenDescriptions[1] = true;
  }
  // Screens go first, while the client state, ports and observer are still in place, because the
  // second test leaves its screen open. The base fixture goes last.
  void TearDown() override {
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    OutgoingObserver::Set(nullptr);
    GameClient::Instance().ResetPlayerState();
    GameClient::Instance().SetPaused(false);
    BattlePortRegistry::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    UnitStorageScreen::ResetStateForTest();
    PopupFixture::TearDown();
  }

  std::shared_ptr<FakeBattle> battle;
  std::shared_ptr<SwitchSends> sends;
};

using SwitchToGameScreen = SwitchToGameScreenFixture;

TEST_F(SwitchToGameScreen, AnOpenStorageScreenSendsNothingOnTheWayOut) {
  auto storage = MakeIntrusive<UnitStorageScreen>(0);
  GUIManager::Instance().PushScreen(storage, 0, true);
  script->Idle();
  storage->MoveAll(0);
  // Without a pending change the silence checked below would prove nothing.
  ASSERT_TRUE(storage->GetModel().IsChanged());
  qlx::SwitchToGameScreen();
  EXPECT_TRUE(storage->IsNoSend());
  // The battle's overlay closing destroys the screen; its flush stays silent.
  storage->FlushChanges();
  GUIManager::Instance().PopScreen(storage);
  // The test's own reference has to go too, or the screen would outlive the pop and its
  // destruction would go unchecked.
  storage = nullptr;
  script->Idle();
  EXPECT_TRUE(sends->ids.empty());
}

// The counterpart to the test above: the same move and flush without the switch give exactly one
// request, 209, so the silence there comes from the switch.
TEST_F(SwitchToGameScreen, WithoutTheSwitchTheFlushSends) {
  auto storage = MakeIntrusive<UnitStorageScreen>(0);
  GUIManager::Instance().PushScreen(storage, 0, true);
  script->Idle();
  storage->MoveAll(0);
  storage->FlushChanges();
  EXPECT_EQ((std::vector<int32_t>{209}), sends->ids);
}

}  // namespace
}  // namespace qlx::test::switch_to_game_screen_test
