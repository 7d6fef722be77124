/*
 * Reads a unit's state from the battle into a plain struct of facts and decides from it whether
 * the unit's inventory may be edited. The fixture sets up a running battle in which player 300 has
 * the turn and owns a living unit 11 and a dead unit 12. Both tests go through the same two calls,
 * first the reading, then the decision.
 */
#include "client/items/inventory/InventoryBattleFacts.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/net/BattlePort.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/Unit.h"
#include "tests/client/net/FakeBattle.h"

namespace qlx::test::inventory_battle_facts_test {
namespace {

// The model unit carries id and owner, while hit points and action points live in the battle
// state.
IntrusivePtr<GameUnit> InventoryFactsUnit(int64_t id, int64_t owner, int16_t hitPoints, int8_t points) {
  auto unit = MakeIntrusive<GameUnit>();
  unit->SetUnit(MakeIntrusive<Unit>(id, owner));
  unit->GetState().hitPoints = hitPoints;
  unit->GetState().commonActionPoints = points;
  return unit;
}

class InventoryBattleFactsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    battle = FakeBattle::Install(true);
    battle->turnOwner = 300;
    // Unit 11 has 40 hit points and 5 action points, enough for the cost of 2; unit 12 has 0 hit
    // points.
    battle->units = MakeIntrusive<GameUnitManager>(
        GameUnitManager::UnitList{InventoryFactsUnit(11, 300, 40, 5), InventoryFactsUnit(12, 300, 0, 1)});
  }
  void TearDown() override { BattlePortRegistry::Set(nullptr); }

  std::shared_ptr<FakeBattle> battle;
};

using InventoryBattleFacts = InventoryBattleFactsFixture;

TEST_F(InventoryBattleFacts, ReadsTheBattleUnit) {
  const InventoryUnitFacts own = ReadInventoryUnitFacts(*battle, 11, 300, 0);
  EXPECT_TRUE(own.battleRunning);
  EXPECT_TRUE(own.battleUnitExists);
  EXPECT_EQ(40, own.hitPoints);
  EXPECT_EQ(5, own.actionPoints);
  EXPECT_EQ(2, own.actionCost);
  EXPECT_EQ(300, own.turnPlayerId);
  EXPECT_TRUE(Editable(own));

  const InventoryUnitFacts dead = ReadInventoryUnitFacts(*battle, 12, 300, 0);
  EXPECT_EQ(0, dead.hitPoints);
  EXPECT_FALSE(Editable(dead));

  EXPECT_FALSE(Editable(ReadInventoryUnitFacts(*battle, 11, 300, 11)));  // the exchange unit
  const InventoryUnitFacts missing = ReadInventoryUnitFacts(*battle, 99, 300, 0);
  EXPECT_FALSE(missing.battleUnitExists);
  EXPECT_FALSE(Editable(missing));
}

// The same unknown id 99 that blocks editing in a battle does not matter here: without a battle
// the facts allow the edit.
TEST_F(InventoryBattleFacts, OutsideABattleTheUnitIsNotLookedUp) {
  battle->running = false;
  const InventoryUnitFacts facts = ReadInventoryUnitFacts(*battle, 99, 300, 0);
  EXPECT_FALSE(facts.battleRunning);
  EXPECT_FALSE(facts.battleUnitExists);
  EXPECT_TRUE(Editable(facts));
}

}  // namespace
}  // namespace qlx::test::inventory_battle_facts_test
