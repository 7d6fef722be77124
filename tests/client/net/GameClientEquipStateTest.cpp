/*
 * Checks that the equip state reached through EquipGameStateRegistry answers units, inventories
 * and storage from the GameClient singleton, and that applying a preset passes over an item listed
 * on the market. SetUp resets the client and installs the hooks; a test then enters player data
 * and reads through the registry or applies a preset. Client and registries are shared by the
 * whole process, so TearDown empties them again.
 */
#include "client/net/GameClientEquipState.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/app/InstallClientHooks.h"
#include "client/net/GameClient.h"
#include "client/settings/EquipFavourites.h"
#include "client/settings/EquipGameState.h"
#include "game/model/GameContainer.h"
#include "game/model/ModelHooks.h"
#include "game/model/Unit.h"
#include "tests/client/settings/EquipTestSupport.h"

namespace qlx {
namespace {

// The client hooks installed over an empty game client.
class GameClientEquipStateTest : public testing::Test {
 protected:
  void SetUp() override {
    test::LoadEquipPrototypes();
    GameClient::Instance().ResetPlayerState();
    InstallClientHooks();
  }
  void TearDown() override {
    GameClient::Instance().ResetPlayerState();
    // The market ids are cleared by their own call, so that id 11 from the preset test does not
    // stay behind.
    GameClient::Instance().SetMarketItemIds({});
    EquipGameStateRegistry::Set(nullptr);
    ModelHooksRegistry::Set(nullptr);
  }
  // Units 3001..3003 with inventories of 10 and a storage of 20.
  static void EnterPlayerData() {
    GameClient& client = GameClient::Instance();
    for (int32_t i = 0; i < 3; ++i) {
      // Each inventory carries its unit's id, and the storage carries 77, the second number given
      // to the units.
      client.SetTeamUnit(i, MakeIntrusive<Unit>(3001 + i, 77));
      client.SetUnitContainer(i, MakeIntrusive<GameContainer>(3001 + i, 10));
    }
    client.SetStorage(MakeIntrusive<GameContainer>(77, 20));
  }
};

using GameClientEquipState = GameClientEquipStateTest;

TEST_F(GameClientEquipState, TheRegistryAnswersTheGameClientsRecords) {
  EquipGameState& state = EquipGameStateRegistry::Get();
  // The qlx:: prefix is needed: the plain name would find the alias above, which is the fixture.
  ASSERT_NE(dynamic_cast<qlx::GameClientEquipState*>(&state), nullptr);
  // Before the player data the units are the client's blank ones and no container is there.
  for (int32_t u = 0; u < 3; ++u) {
    EXPECT_EQ(state.GetUnit(u), GameClient::Instance().GetTeamUnit(u));
    EXPECT_EQ(state.GetInventory(u), nullptr);
  }
  EXPECT_EQ(state.GetStorage(), nullptr);

  EnterPlayerData();
  GameClient& client = GameClient::Instance();
  // The state was fetched before the player data came in, so these matches show that it looks the
  // records up in the client and does not keep those of the first call.
  for (int32_t u = 0; u < 3; ++u) {
    EXPECT_EQ(state.GetUnit(u), client.GetTeamUnit(u));
    EXPECT_EQ(state.GetUnit(u)->unitId, 3001 + u);
    EXPECT_EQ(state.GetInventory(u), client.GetUnitContainer(u));
  }
  EXPECT_EQ(state.GetStorage(), client.GetStorage());
  // The nearest indexes outside the units 0 to 2 give null.
  for (const int32_t bad : {-1, 3}) {
    EXPECT_EQ(state.GetUnit(bad), nullptr);
    EXPECT_EQ(state.GetInventory(bad), nullptr);
  }
}

TEST_F(GameClientEquipState, ApplyingAPresetLeavesTheItemOnTheMarket) {
  EnterPlayerData();
  GameClient& client = GameClient::Instance();
  // Both items fit the preset, and the one on the market comes first. Taking the first match would
  // move item 11.
  test::Fill(*client.GetStorage(), {{.id = 11, .protoId = 50001}, {.id = 12, .protoId = 50001}});
  client.SetMarketItemIds({11});
  EquipFavourites favourites;
  EquipPresetEntry rifle;
  rifle.prototypeId = 50001;
  favourites.GetPreset(0, 0)->entries = {rifle};
  favourites.GetPreset(0, 0)->slots = {0, 50001, 0};

  std::vector<uint16_t> missing;
  EXPECT_EQ(EquipFavourites::kComplete, favourites.Apply(0, 0, missing));
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ("12:50001", test::Contents(*client.GetUnitContainer(0)));
  EXPECT_EQ("11:50001", test::Contents(*client.GetStorage()));
  // The preset's slots name prototypes, while the unit's slots name items: 50001 in slot 1 becomes
  // item 12.
  EXPECT_EQ(12, client.GetTeamUnit(0)->slotStuffIds[1]);
}

}  // namespace
}  // namespace qlx
