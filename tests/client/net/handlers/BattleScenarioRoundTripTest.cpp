/*
 * Plays a short battle between the in-process client and a scripted peer: place the units, move
 * one, end the turn, take the result. Packets reach the fake battle's queue while tasks are
 * pumped. Nothing handles them until Drain passes them to the battle's routing table, so each step
 * goes request, pump, drain, then compare ids and recorded calls. The client's pause flag is the
 * other shared state: the result sets it, and the lobby list behind the result arrives only once
 * it is cleared. One test clears it by hand, the other expects the handler to do so after a cut
 * result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "client/net/LastGameRecord.h"
#include "client/net/handlers/FindBattleRoute.h"
#include "client/net/requests/BattleRequests.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/Unit.h"
#include "tests/client/net/BattleStartSignIn.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/RoundTripVariant.h"

namespace qlx::test {
namespace {

using testpeer::BattleScenario;
using testpeer::Roster;
using testpeer::RoundTripKnobs;
using Calls = std::vector<std::string>;

// 7701 is 0x1E15, which is why the journalled move request below begins with the bytes 15 1E.
constexpr int64_t kFirstUnit = 7701;

// Gives the "x,y" form in which the fake battle records cells, so expected calls can be built from
// the roster.
std::string Cell(CellPoint cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }

// The in-process client signed in to the battle scenario's peer (variant "roundtrip", the lobby and the
// battle start without requests), a fake battle whose queue the test works off as the battle would, and
// fake screens.
class BattleScenarioRoundTrip : public testing::Test {
 protected:
  // The log and the fakes go in before sign-in, so that they record it too. A failed ASSERT leaves
  // just this function, hence the ASSERT_NO_FATAL_FAILURE around each call in the tests.
  void Start(const RoundTripKnobs& knobs) {
    log = AttachRecordingLog();
    screens = FakeScreens::Install();
    battle = FakeBattle::Install();
    scenario = std::make_unique<BattleScenario>();
    scenario->AddVariant(BattleScenario::kRoundTripVariant, testpeer::RoundTripVariant(knobs));
    ASSERT_NO_FATAL_FAILURE(SignInToBattleStart(*scenario, BattleScenario::kRoundTripVariant, *log));
    EnterBattle();
  }

  void TearDown() override {
    // The scenario is null if Start stopped before creating it. The disconnect happens either way,
    // and before the fixture's members, the scenario among them, are destroyed.
    if (scenario) {
      EXPECT_TRUE(scenario->CheckFailures().empty()) << testing::PrintToString(scenario->CheckFailures());
    }
    GameClient::Instance().Disconnect();
  }

  // What the battle start and the transition to the battle screen leave: the battle runs with the roster's
  // units, and the dispatching goes on.
  void EnterBattle() {
    GameClient& client = GameClient::Instance();
    const Roster roster = scenario->GetRoster();
    GameUnitManager::UnitList units;
    for (const Roster::Unit& one : roster.units) {
      auto unit = MakeIntrusive<GameUnit>();
      unit->SetUnit(MakeIntrusive<Unit>(one.id, one.owner));
      unit->GetState().hitPoints = one.hitPoints;
      unit->GetState().moveActionPoints = one.movePoints;
      unit->GetState().commonActionPoints = one.commonPoints;
      units.push_back(unit);
    }
    battle->units = MakeIntrusive<GameUnitManager>(units);
    battle->running = true;
    // Last on purpose: packets let through from here on find the units in place and the battle
    // running.
    client.SetPaused(false);
  }

  // Works the fake's queue off through the battle's routing table; answers the ids taken.
  std::vector<int16_t> Drain() {
    // Cleared first, so battle->calls afterwards holds what this batch caused and nothing from
    // earlier steps.
    battle->calls.clear();
    std::vector<int16_t> ids;
    while (!battle->packets.empty()) {
      const IntrusivePtr<DataGram> packet = battle->packets.front();
      // The packet leaves the queue before its handler runs; the local pointer keeps it alive
      // meanwhile.
      battle->packets.pop_front();
      ids.push_back(packet->id);
      // An id without a route is still reported in the answer but handled by nobody.
      if (const CommandHandler handler = FindBattleRoute(packet->id)) handler(packet);
    }
    return ids;
  }

  // Stops at count or more. A surplus packet is not lost: it shows up in the ids that the next
  // Drain returns.
  bool PumpUntilQueued(size_t count) {
    return PumpTasksUntil([&] { return battle->packets.size() >= count; });
  }

  std::shared_ptr<RecordingLogTarget> log;
  std::shared_ptr<FakeScreens> screens;
  std::shared_ptr<FakeBattle> battle;
  std::unique_ptr<BattleScenario> scenario;
};

TEST_F(BattleScenarioRoundTrip, MovesEndsTheTurnAndShowsTheResult) {
  ASSERT_NO_FATAL_FAILURE(Start({}));
  GameClient& client = GameClient::Instance();
  EXPECT_FALSE(log->HasLine("Client: unknown command: 505"));
  const Roster roster = scenario->GetRoster();
  const std::vector<CellPoint> cells = testpeer::RoundTripUnitCells(roster);
  ASSERT_EQ(cells.size(), 2u);

  // The units' places and the first turn.
  ASSERT_TRUE(PumpUntilQueued(2));
  EXPECT_EQ(Drain(), (std::vector<int16_t>{511, 512}));
  EXPECT_EQ(battle->calls,
            (Calls{"OnMapObjectsChanged(4 7701 " + Cell(cells[0]) + "; 4 8801 " + Cell(cells[1]) + ")",
                   "SetGameRestTime(600000)", "OnTurnChanged(77, 60000, 0)"}));

  // One step of the first unit.
  ASSERT_TRUE(client.GetPlayer()) << "the player data (105) sets the own player";
  // Matches the 77 recorded in OnTurnChanged above; the test sets it itself before sending
  // requests for that player.
  battle->turnOwner = 77;
  const std::optional<CellPoint> step = testpeer::RoundTripStepCell(roster);
  ASSERT_TRUE(step);
  ASSERT_TRUE(SendMoveRoute(kFirstUnit, {*step}, 1));
  ASSERT_TRUE(PumpUntilQueued(2));
  EXPECT_EQ(Drain(), (std::vector<int16_t>{511, 507}));
  EXPECT_EQ(battle->calls,
            (Calls{"OnMapObjectsChanged(4 7701 " + Cell(*step) + ")", "SetUnitActionState(7701, 2, 5, -1)"}));
  char stepHex[16];
  // A step to cell (10, 3) gives "FF 01 0A 03".
  std::snprintf(stepHex, sizeof stepHex, "FF 01 %02X %02X", step->x, step->y);
  bool journalled = false;
  for (const testpeer::JournalEntry& entry : scenario->Peer().Journal()) {
    // Compares the whole body, and with several 509 entries the last one decides.
    if (entry.id == 509) journalled = entry.bodyHex == std::string("15 1E 00 00 00 00 00 00 ") + stepHex;
  }
  EXPECT_TRUE(journalled);

  // The end of the turn: the result holds the dispatcher until the results screen lets it go on.
  ASSERT_TRUE(SendEndTurn());
  ASSERT_TRUE(PumpUntilQueued(1));
  // Checked before Drain: the arrival of 502 alone pauses the client, before the battle has
  // handled it.
  EXPECT_TRUE(client.IsPaused());
  EXPECT_EQ(Drain(), (std::vector<int16_t>{502}));
  EXPECT_EQ(screens->calls.back(), "SwitchToGameFinishScreen");
  EXPECT_EQ(LastGameRecord::Instance().summary.experience, 30);
  ASSERT_EQ(GameResultList::Instance().rows.size(), 2u);
  EXPECT_EQ(GameResultList::Instance().rows[1]->tag->nick, "Enemy9");
  // Handling a good result must not clear the pause; that is left to the results screen, whose
  // part the test plays below.
  EXPECT_TRUE(client.IsPaused());
  // The lobby's list came before the battle; the one after the result waits.
  EXPECT_EQ(log->CountLinesWith(" <-- event: 201,"), 1u);
  client.SetPaused(false);
  ASSERT_TRUE(PumpTasksUntil([&] { return log->CountLinesWith(" <-- event: 201,") == 2; }));

  // The journalled body has 12 bytes, 8 for the unit and 4 for the step, so the logged size counts
  // two more.
  EXPECT_TRUE(log->HasLineWith(" --> command: 509, size: 14"));
  EXPECT_TRUE(log->HasLineWith(" --> command: 513,"));
  EXPECT_TRUE(log->HasLineWith(" <-- event: 502,"));
  EXPECT_FALSE(log->HasLineWith(":---->>>  Stream has unprocessed data"));
  EXPECT_FALSE(log->HasLineWith("Client: unknown command")) << testing::PrintToString(log->Texts());
}

TEST_F(BattleScenarioRoundTrip, ACutResultLetsTheDispatcherGoOn) {
  RoundTripKnobs knobs;
  knobs.cutResult = true;
  ASSERT_NO_FATAL_FAILURE(Start(knobs));
  GameClient& client = GameClient::Instance();
  ASSERT_TRUE(PumpUntilQueued(2));
  // Takes the opening packets off the queue, so that the next Drain can be compared with 502
  // alone.
  Drain();
  battle->turnOwner = 77;
  ASSERT_TRUE(SendEndTurn());
  ASSERT_TRUE(PumpUntilQueued(1));
  EXPECT_TRUE(client.IsPaused());
  EXPECT_EQ(Drain(), (std::vector<int16_t>{502}));
  EXPECT_TRUE(log->HasLine("HandleGameResult: result not shown"));
  // No results screen opens here to clear the pause, so the handler has to, or the client would
  // stay stuck after the battle.
  EXPECT_FALSE(client.IsPaused());
  // The empty check comes first because back() on an empty vector is undefined.
  EXPECT_TRUE(screens->calls.empty() || screens->calls.back() != "SwitchToGameFinishScreen");
  // Unlike in the test above, nothing here calls SetPaused(false); the second 201 gets through by
  // the handler's doing.
  ASSERT_TRUE(PumpTasksUntil([&] { return log->CountLinesWith(" <-- event: 201,") == 2; }));
  EXPECT_FALSE(log->HasLine("Client: unknown command: 201"));
}

}  // namespace
}  // namespace qlx::test
