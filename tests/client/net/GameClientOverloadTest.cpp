/*
 * Checks which team unit GameClient reports as overloaded: the first one whose load is above the
 * maximum weight, or -1 when there is none. SetUp gives the shared client a level 10 player and
 * units with empty containers, and works out the plain maximum with ComputeUnitStats. The tests
 * then place loads just at and just above that figure, first without and then with a clan bonus.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "client/net/GameClient.h"
#include "game/model/ArmorProto.h"
#include "game/model/ClanData.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitStats.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

// Three team units at level 10 carrying chosen weights.
class GameClientOverload : public testing::Test {
 protected:
  void SetUp() override {
    GameClient& client = GameClient::Instance();
    client.ResetPlayerState();
    auto player = MakeIntrusive<Player>();
    player->level = 10;
    client.SetPlayer(player);
    UnitStats stats;
    ComputeUnitStats(StatManager(), stats, 10);
    base_ = stats.parameters[0];
    // Item weights here are whole numbers, so the floored maximum is the heaviest load still
    // allowed. base_ keeps the fraction, which the clan test needs for its bonus.
    maxWeight_ = static_cast<int32_t>(std::floor(base_));
    for (int32_t i = 0; i < GameClient::kTeamSize; ++i) {
      client.SetTeamUnit(i, MakeIntrusive<Unit>(i + 1, 0));
      client.SetUnitContainer(i, MakeIntrusive<GameContainer>());
    }
  }
  void TearDown() override { GameClient::Instance().ResetPlayerState(); }

  static void Carry(int32_t unit, int32_t weight) {
    auto item = MakeIntrusive<Stuff>();
    item->prototype = MakeIntrusive<ArmorProto>(
        *ParseElement("<stuff><id>900</id><weight>" + std::to_string(weight) + "</weight></stuff>"));
    GameClient::Instance().GetUnitContainer(unit)->Add(item);
  }

  float base_ = 0.0f;
  int32_t maxWeight_ = 0;
};

TEST_F(GameClientOverload, FirstUnitAboveItsMaximumWeight) {
  GameClient& client = GameClient::Instance();
  EXPECT_EQ(client.FindOverloadedUnit(), -1);
  Carry(0, maxWeight_);
  EXPECT_EQ(client.FindOverloadedUnit(), -1);
  Carry(2, maxWeight_ + 1);
  EXPECT_EQ(client.FindOverloadedUnit(), 2);
  Carry(1, maxWeight_ + 5);
  EXPECT_EQ(client.FindOverloadedUnit(), 1);
  // A missing container counts as empty.
  client.SetUnitContainer(1, nullptr);
  EXPECT_EQ(client.FindOverloadedUnit(), 2);
}

TEST_F(GameClientOverload, ClanBonusRaisesTheFlooredMaximum) {
  GameClient& client = GameClient::Instance();
  // A bonus that lifts the maximum by a fraction below one above the next whole number.
  const float bonus = static_cast<float>(maxWeight_ + 1) - base_ + 0.75f;
  Carry(0, maxWeight_ + 1);
  Carry(1, maxWeight_ + 2);
  // Unit 1 is further over the limit, yet 0 is answered: the lower index wins, not the heavier
  // load.
  EXPECT_EQ(client.FindOverloadedUnit(), 0);
  auto clan = MakeIntrusive<ClanData>();
  // If base_ were 30.4, the bonus would be 31 - 30.4 + 0.75 = 1.35 and the raised maximum 31.75.
  clan->perkStats.parameters[0] = bonus;
  client.SetClanData(clan);
  // The maximum is now maxWeight + 1.75, floored to maxWeight + 1: unit 1 (not 0) is overloaded.
  EXPECT_EQ(client.FindOverloadedUnit(), 1);
}

}  // namespace
}  // namespace qlx::test
