#include "game/battle/GameTurnManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx::test {
namespace {

IntrusivePtr<PlayerItem> Entry(int64_t playerId, int8_t team, int8_t colour,
                               std::array<int64_t, 3> units = {}) {
  auto player = MakeIntrusive<Player>();
  player->id = playerId;
  player->unitIds = units;
  auto item = MakeIntrusive<PlayerItem>(player);
  item->team = team;
  item->colour = colour;
  item->timeLeft = 40000;
  return item;
}

std::vector<int64_t> Ids(const GameTurnManager::PlayerList& list) {
  std::vector<int64_t> ids;
  for (const auto& item : list) ids.push_back(item->player->id);
  return ids;
}

// Players 10 (team 1, colour 3), 20 (team 2, colour 5), 30 (team 1, colour 5); player 20's second unit
// slot is empty (0).
class GameTurnManagerTest : public testing::Test {
 protected:
  GameTurnManager turns{GameTurnManager::PlayerList{
      Entry(10, 1, 3, {101, 102, 103}), Entry(20, 2, 5, {201, 0, 203}), Entry(30, 1, 5, {301, 302, 303})}};
};

TEST_F(GameTurnManagerTest, Lookups) {
  EXPECT_EQ(turns.FindPlayer(20)->colour, 5);
  EXPECT_EQ(turns.FindPlayer(40), nullptr);
  EXPECT_EQ(turns.FindPlayer(0), nullptr);
  EXPECT_EQ(turns.FindBySlot(5)->player->id, 20);
  EXPECT_EQ(turns.FindBySlot(3)->player->id, 10);
  EXPECT_EQ(turns.FindBySlot(7), nullptr);
  EXPECT_EQ(turns.FindPlayerOfUnit(302)->player->id, 30);
  EXPECT_EQ(turns.FindPlayerOfUnit(203)->player->id, 20);
  EXPECT_EQ(turns.FindPlayerOfUnit(0), nullptr);
  EXPECT_EQ(turns.FindPlayerOfUnit(999), nullptr);
}

TEST_F(GameTurnManagerTest, CollectTeamAppendsInListOrder) {
  GameTurnManager::PlayerList out;
  turns.CollectTeam(out, 1);
  EXPECT_EQ(Ids(out), (std::vector<int64_t>{10, 30}));
  turns.CollectTeam(out, 0);
  EXPECT_EQ(Ids(out), (std::vector<int64_t>{10, 30, 10, 20, 30}));
  turns.CollectTeam(out, 9);
  EXPECT_EQ(out.size(), 5u);
}

TEST_F(GameTurnManagerTest, AbsentIdsChangeNothing) {
  EXPECT_FALSE(turns.ClearPlayerValue(40));
  EXPECT_FALSE(turns.ClearPlayerValue(0));
  EXPECT_FALSE(turns.RemovePlayer(40));
  EXPECT_FALSE(turns.RemovePlayer(0));
  EXPECT_EQ(Ids(turns.GetPlayers()), (std::vector<int64_t>{10, 20, 30}));
  for (const auto& item : turns.GetPlayers()) EXPECT_EQ(item->timeLeft, 40000);
  EXPECT_TRUE(turns.ClearPlayerValue(20));
  EXPECT_EQ(turns.FindPlayer(20)->timeLeft, 0);
  EXPECT_EQ(turns.FindPlayer(10)->timeLeft, 40000);
}

TEST_F(GameTurnManagerTest, RemovingTheOtherTeamLeavesOneTeam) {
  EXPECT_FALSE(turns.IsSingleTeam());
  EXPECT_TRUE(turns.RemovePlayer(20));
  EXPECT_EQ(Ids(turns.GetPlayers()), (std::vector<int64_t>{10, 30}));
  EXPECT_TRUE(turns.IsSingleTeam());
}

TEST(GameTurnManager, SingleTeam) {
  struct Case {
    std::vector<int8_t> teams;
    bool single;
  };
  const Case cases[] = {{{}, true}, {{2}, true}, {{1, 1}, true}, {{1, 2}, false}, {{3, 3, 1}, false}};
  for (const Case& c : cases) {
    GameTurnManager::PlayerList players;
    for (size_t i = 0; i < c.teams.size(); ++i)
      players.push_back(Entry(static_cast<int64_t>(i + 1), c.teams[i], 0));
    EXPECT_EQ(GameTurnManager(players).IsSingleTeam(), c.single) << c.teams.size();
  }
  EXPECT_TRUE(GameTurnManager().IsSingleTeam());
  EXPECT_TRUE(GameTurnManager().GetPlayers().empty());
}

}  // namespace
}  // namespace qlx::test
