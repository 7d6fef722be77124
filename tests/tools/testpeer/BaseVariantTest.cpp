#include "tools/testpeer/BaseVariant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/PreGameConditions.h"
#include "client/lobby/PreGameRoom.h"
#include "client/net/GameClient.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/PreGamePlayerSlots.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/UnitStats.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tests/tools/testpeer/PlayerDataSquad.h"
#include "tools/testpeer/DecorationsVariant.h"
#include "tools/testpeer/ExchangeVariant.h"
#include "tools/testpeer/ResultsVariant.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/StartVariant.h"
#include "tools/testpeer/TutorialVariant.h"

namespace qlx::test {
namespace {

using testpeer::BattleScenario;
using testpeer::Bytes;

// The client's team as the scenario's player data (105) gives it; the game client is reset afterwards.
class BaseVariantJudgement : public testing::Test {
 protected:
  void TearDown() override { GameClient::Instance().ResetPlayerState(); }

  // Takes the squad into the game client as the player data handler does; false when it does not read.
  static bool TakeSquad(const BattleScenario& scenario) {
    const std::optional<PlayerDataSquad> squad =
        ReadPlayerDataSquad(BattleScenario::PlayerDataBody(scenario.GetLobbyKnobs()));
    if (!squad) return false;
    GameClient& client = GameClient::Instance();
    client.ResetPlayerState();
    client.SetPlayer(squad->player);
    for (int32_t i = 0; i < GameClient::kTeamSize; ++i) {
      client.SetTeamUnit(i, squad->units[static_cast<size_t>(i)]);
      client.SetUnitContainer(i, squad->backpacks[static_cast<size_t>(i)]);
    }
    return true;
  }

  // The room of a created game (401) as its host "Alpha1" sees it in an area of ten places.
  static std::optional<PreGameRoom> CreatedRoom(BattleScenario& scenario) {
    RawClient client(scenario.GamePort());
    client.Send(GameRequest(401));
    const std::vector<Bytes> room = NextPayloads(client, 1);
    if (room.size() != 1 || room[0].size() < 2) return std::nullopt;
    const IntrusivePtr<BaseFile> stream = StreamOf(Bytes(room[0].begin() + 2, room[0].end()));
    GameParamsHeader header;
    PreGamePlayerSlots slots;
    if (!header.Read(stream) || !slots.Read(stream)) return std::nullopt;
    PreGameRoom host;
    host.Apply(header, slots, 10, "Alpha1");
    host.Refresh({}, "");
    return host;
  }
};

// The room's own judgement of a created game, the overload check of the player's units included: the base
// variant's level-3 squad may start; the default roster's rifle (5 weight points of 4) overloads unit 0 and
// blocks Start.
TEST_F(BaseVariantJudgement, TheHostMayStartWithTheBaseSquadAndNotWithTheDefaultOne) {
  const struct {
    const char* variant;  // null: none used
    int32_t overloaded;
    bool startShown;
  } cases[] = {
      {BattleScenario::kBaseVariant, -1, true},
      {nullptr, 0, false},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.variant ? one.variant : "no variant");
    BattleScenario scenario;
    if (one.variant) {
      ASSERT_TRUE(scenario.UseVariant(one.variant));
    }
    ASSERT_TRUE(TakeSquad(scenario));
    GameClient& client = GameClient::Instance();
    EXPECT_EQ(client.FindOverloadedUnit(), one.overloaded);
    const std::optional<PreGameRoom> room = CreatedRoom(scenario);
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->Buttons().startEnabled);
    PreGameConditionInput input;
    input.overloaded = client.FindOverloadedUnit() >= 0;
    input.ownLevel = 3;
    input.areaMaxPlayers = 10;
    const PreGameConditionResult judged = JudgePreGameRoom(*room, input);
    EXPECT_EQ(judged.startShown, one.startShown);
    EXPECT_EQ(judged.blocked, !one.startShown);
    EXPECT_FALSE(judged.readyShown);
    EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  }
}

// The stand-alone peer gives every variant the base variant's loads: whatever the variant, the squad is not
// overloaded and the host of a created game may start it (the level-1 player of the results variant carries
// nothing).
TEST_F(BaseVariantJudgement, EveryVariantWithTheBaseLoadsLetsTheHostStart) {
  for (const char* variant :
       {BattleScenario::kBaseVariant, BattleScenario::kRoundTripVariant, testpeer::kStartVariant,
        testpeer::kExchangeVariant, testpeer::kDecorationsVariant, testpeer::kTutorialVariant,
        testpeer::kResultsVariant}) {
    SCOPED_TRACE(variant);
    BattleScenario scenario;
    ASSERT_TRUE(testpeer::UseVariantWithBaseLoads(scenario, variant));
    ASSERT_TRUE(TakeSquad(scenario));
    GameClient& client = GameClient::Instance();
    EXPECT_EQ(client.FindOverloadedUnit(), -1);
    const std::optional<PreGameRoom> room = CreatedRoom(scenario);
    ASSERT_TRUE(room);
    PreGameConditionInput input;
    input.overloaded = client.FindOverloadedUnit() >= 0;
    input.ownLevel = scenario.GetLobbyKnobs().playerLevel;
    input.areaMaxPlayers = 10;
    const PreGameConditionResult judged = JudgePreGameRoom(*room, input);
    EXPECT_TRUE(judged.startShown);
    EXPECT_FALSE(judged.blocked);
    // The roster's unit that holds the lobby's weapon meets what the pistol asks in the battle's record.
    for (const testpeer::Roster::Unit& unit : scenario.GetRoster().units) {
      if (unit.weapon == 9001) {
        EXPECT_EQ(unit.skill, 6) << unit.id;
      }
    }
    const IntrusivePtr<Unit> first = client.GetTeamUnit(0);
    ASSERT_TRUE(first);
    const bool carries = scenario.GetLobbyKnobs().playerLevel >= 3;
    EXPECT_EQ(first->slotStuffIds, (std::array<int64_t, 3>{0, carries ? 9001 : 0, 0}));
    EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  }
  BattleScenario scenario;
  EXPECT_FALSE(testpeer::UseVariantWithBaseLoads(scenario, "nope"));
}

// The base unit's weapon 9001 is the pistol in weapon slot 1 and its backpack, with rounds for it, and the
// unit meets what the pistol asks at level 3 in the lobby's record and in the battle's.
TEST_F(BaseVariantJudgement, TheFirstUnitMeetsWhatItsPistolAsksInBothRecords) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(BattleScenario::kBaseVariant));
  ASSERT_TRUE(TakeSquad(scenario));
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Unit> unit = client.GetTeamUnit(0);
  const IntrusivePtr<GameContainer> backpack = client.GetUnitContainer(0);
  ASSERT_TRUE(unit && backpack);
  EXPECT_EQ(unit->slotStuffIds, (std::array<int64_t, 3>{0, 9001, 0}));
  const IntrusivePtr<Stuff> pistol = backpack->FindById(9001);
  ASSERT_TRUE(pistol);
  EXPECT_EQ(pistol->prototypeId, 58001);
  EXPECT_EQ(pistol->durability, 120);
  EXPECT_TRUE(backpack->FindAmmoFor(pistol));

  UnitStats lobby;
  ComputeUnitStats(*unit->stats, lobby, 3);
  EXPECT_TRUE(pistol->MeetsRequirements(&lobby, 3, false));

  const testpeer::Roster roster = scenario.GetRoster();
  ASSERT_FALSE(roster.units.empty());
  EXPECT_EQ(roster.units.front().weapon, 9001);
  StatManager record;
  record.skills.fill(roster.units.front().skill);
  UnitStats battle;
  ComputeUnitStats(record, battle, 3);
  EXPECT_TRUE(pistol->MeetsRequirements(&battle, 3, false));
  // One skill point less would not do.
  record.skills.fill(static_cast<int16_t>(roster.units.front().skill - 1));
  ComputeUnitStats(record, battle, 3);
  EXPECT_FALSE(pistol->MeetsRequirements(&battle, 3, false));
}

}  // namespace
}  // namespace qlx::test
