/*
 * Checks the battle peer with its moves knob on: it answers steps, a door and a map mark, and
 * reports bad requests. Each battle test sets the start variant and the knobs, sends 409 and reads
 * five datagrams, which leaves unit 7701 at (4, 4) with 8 move and 4 common points. From there a
 * step (509) is answered by a place (511) and points (507), a door action (514) by the opened door
 * and points, and a map mark (526) by 523. The peer keeps the unit's cell and points between
 * requests, so the expected values depend on the steps before.
 */
#include "tools/testpeer/MovesKnob.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/tools/testpeer/HexFixture.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/StartVariant.h"

namespace qlx::test {
namespace {

using testpeer::BattleScenario;
using testpeer::Bytes;

// Unit 7701 (15 1E ...) steps: marker FF, one cell.
Bytes StepOf7701(uint8_t x, uint8_t y) { return {0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0xFF, 0x01, x, y}; }

// Unit 7701 at (x, y) of team 1, radius 8.0, power 1, detect 1, facing.
Bytes PlaceOf7701(uint8_t x, uint8_t y, uint8_t facing) {
  // FF 01 is the id 511, followed by the number of records, 1, and the record kind 4. The bytes 00
  // 00 00 41 are the radius as a little-endian float, 0x41000000 = 8.0.
  return {0xFF, 0x01, 0x01, 0x00, 0x04, 0x00, x,    0x00, y,    0x00, 0x15, 0x1E, 0,
          0,    0,    0,    0,    0,    0x01, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, facing};
}

// FB 01 is the id 507; the unit's remaining move and common points follow its eight-byte id.
Bytes PointsOf7701(uint8_t move, uint8_t common) {
  return {0xFB, 0x01, 0x15, 0x1E, 0, 0, 0, 0, 0, 0, move, common, 0xFF};
}

// The start variant with the moves knob, and routes taken when asked; call through ASSERT_NO_FATAL_FAILURE.
void UseMovesKnob(BattleScenario& peer, bool routes) {
  // A failed ASSERT leaves this function alone, before the knobs are set; the wrapper at the call
  // is what stops the test.
  ASSERT_TRUE(peer.UseVariant(testpeer::kStartVariant));
  BattleScenario::BattleKnobs knobs;
  knobs.moves = true;
  knobs.routes = routes;
  peer.SetKnobs(knobs);
}

// Starts the battle and reads the start, the chest's lock, the turn and both place lists.
std::vector<Bytes> StartMovesBattle(RawClient& client) {
  // Callers must check that five came: a datagram left unread here would be taken for the answer
  // to their first request.
  client.Send(GameRequest(409));
  return NextPayloads(client, 5);
}

// Gives each test a new scenario with routes not taken, so a 509 may hold one cell. Tests that
// vary the routes build their own.
class MovesKnobTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(UseMovesKnob(scenario, false)); }

  BattleScenario scenario;
};

TEST_F(MovesKnobTest, StartLocksTheChestAndPlacesTheUnitsOnSettingFour) {
  RawClient client(scenario.GamePort());
  const std::vector<Bytes> received = StartMovesBattle(client);
  ASSERT_EQ(received.size(), 5u);
  // The shift binds tighter than the |, so this is low byte plus high byte times 256: F9 01 gives
  // 249 + 256 = 505.
  EXPECT_EQ(received[0][0] | received[0][1] << 8, 505);
  // 511: one record, kind 2, state 1, (7, 6), id 9001.
  EXPECT_EQ(received[1], (Bytes{0xFF, 0x01, 0x01, 0x00, 0x02, 0x01, 0x07, 0x00, 0x06, 0x00, 0x29, 0x23, 0, 0,
                                0, 0, 0, 0}));
  EXPECT_EQ(received[2][0] | received[2][1] << 8, 512);
  EXPECT_EQ(received[3][0] | received[3][1] << 8, 511);
  // 7701 at (4, 4) for team 1 and 8801 at (13, 13) for team 2, both facing 7.
  const Bytes places = {0xFF, 0x01, 0x02, 0x00,                                            //
                        0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x15, 0x1E, 0, 0, 0, 0, 0, 0,  //
                        0x01, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, 0x07,                    //
                        0x04, 0x00, 0x0D, 0x00, 0x0D, 0x00, 0x61, 0x22, 0, 0, 0, 0, 0, 0,  //
                        0x02, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, 0x07};
  EXPECT_EQ(received[4], places);

  // The roster must agree with the places sent, since the expected points are counted from its 8
  // and 4.
  const testpeer::Roster roster = scenario.GetRoster();
  EXPECT_EQ(roster.settingId, 4);
  ASSERT_EQ(roster.units.size(), 2u);
  EXPECT_EQ(roster.units[0].movePoints, 8);
  EXPECT_EQ(roster.units[0].commonPoints, 4);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// Each cell walked is answered by the unit's new place, then its points with one move point less; a walk
// is answered in full before the next is sent.
TEST(MovesKnob, EachCellWalkedIsAnsweredByThePlaceAndAMovePointLess) {
  // A request and the number of datagrams it brings, two for each cell walked: a step has 2, the
  // route of three cells 6.
  struct Walk {
    Bytes body;
    size_t answers;
  };
  // Both cases go through (5, 4) and (6, 5), taking the move points from 8 to 7 and 6; the route
  // adds (7, 5) and ends at 5. Common points stay at 4, and the facing follows the direction of
  // each single step.
  const struct {
    const char* name;
    bool routes;
    std::vector<Walk> walks;
    std::vector<Bytes> answers;
  } cases[] = {
      // West is facing 0: east is 4, east-and-down 5.
      {"OneStepAtATime",
       false,
       {{StepOf7701(5, 4), 2}, {StepOf7701(6, 5), 2}},
       {PlaceOf7701(5, 4, 4), PointsOf7701(7, 4), PlaceOf7701(6, 5, 5), PointsOf7701(6, 4)}},
      {"ARouteWithRoutesTaken",
       true,
       {{{0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0xFF, 0x03, 0x05, 0x04, 0x06, 0x05, 0x07, 0x05}, 6}},
       {PlaceOf7701(5, 4, 4), PointsOf7701(7, 4), PlaceOf7701(6, 5, 5), PointsOf7701(6, 4),
        PlaceOf7701(7, 5, 4), PointsOf7701(5, 4)}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    BattleScenario scenario;
    ASSERT_NO_FATAL_FAILURE(UseMovesKnob(scenario, one.routes));
    RawClient client(scenario.GamePort());
    ASSERT_EQ(StartMovesBattle(client).size(), 5u);
    std::vector<Bytes> answers;
    for (const Walk& walk : one.walks) {
      client.Send(GameRequest(509, walk.body));
      // Reading the answers before the next send is required: a step sent earlier is reported as
      // 509.early. The loop keeps the returned vector alive, so its elements can be moved out.
      for (Bytes& answer : NextPayloads(client, walk.answers)) answers.push_back(std::move(answer));
    }
    EXPECT_EQ(answers, one.answers);
    EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  }
}

TEST_F(MovesKnobTest, TheDoorOpensForTheUnitNextToItForACommonPoint) {
  RawClient client(scenario.GamePort());
  ASSERT_EQ(StartMovesBattle(client).size(), 5u);
  // Four steps along row 4 bring the unit to (8, 4), the cell beside the door at (9, 4), and use 4
  // of the 8 move points.
  for (uint8_t x = 5; x <= 8; ++x) {
    client.Send(GameRequest(509, StepOf7701(x, 4)));
    // The conversion makes the message print a number; a uint8_t would be printed as a character.
    ASSERT_EQ(NextPayloads(client, 2).size(), 2u) << int{x};
  }
  // The body is the acting unit's id and then the door's cell as two 16-bit numbers, 9 and 4.
  client.Send(GameRequest(514, {0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x09, 0x00, 0x04, 0x00}));
  const std::vector<Bytes> answers = NextPayloads(client, 2);
  ASSERT_EQ(answers.size(), 2u);
  // 511: kind 1, state 1, (9, 4), id 9002; 507: the 4 move points stay, common 4 → 3.
  EXPECT_EQ(answers[0], (Bytes{0xFF, 0x01, 0x01, 0x00, 0x01, 0x01, 0x09, 0x00, 0x04, 0x00, 0x2A, 0x23, 0, 0,
                               0, 0, 0, 0}));
  EXPECT_EQ(answers[1], PointsOf7701(4, 3));
  // The open door lets the unit through.
  client.Send(GameRequest(509, StepOf7701(9, 4)));
  const std::vector<Bytes> through = NextPayloads(client, 2);
  ASSERT_EQ(through.size(), 2u);
  EXPECT_EQ(through[0], PlaceOf7701(9, 4, 4));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// The second step goes out without reading the first one's answers. It is reported and dropped, so
// the unit's place and points show one step: (5, 4) with 7 move points.
TEST_F(MovesKnobTest, AStepBeforeTheLastOnesAnswerIsAFailure) {
  RawClient client(scenario.GamePort());
  ASSERT_EQ(StartMovesBattle(client).size(), 5u);
  client.Send(GameRequest(509, StepOf7701(5, 4)));
  client.Send(GameRequest(509, StepOf7701(6, 4)));
  // Only the first step is answered.
  client.Send(GameRequest(526, {0xFF, 0xFF, 0xFF, 0xFF}));
  // The answer to the map mark comes before the place and points of the step sent earlier, so a
  // step's answer is held back for a while. That gap is what a too early step falls into.
  const std::vector<Bytes> answers = NextPayloads(client, 3);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0][0] | answers[0][1] << 8, 523);
  EXPECT_EQ(answers[1], PlaceOf7701(5, 4, 4));
  EXPECT_EQ(answers[2], PointsOf7701(7, 4));
  EXPECT_EQ(scenario.CheckFailures(),
            std::vector<std::string>{"509.early: the step to (6, 4) came before the answer to the last"});
}

TEST_F(MovesKnobTest, AMapMarkRevealsTheAreaAndEndsItLater) {
  RawClient client(scenario.GamePort());
  ASSERT_EQ(StartMovesBattle(client).size(), 5u);
  client.Send(GameRequest(526, {0xFF, 0xFF, 0xFF, 0xFF}));
  // One request brings two datagrams of the same id, 523; the second, which ends the area, comes
  // without a further request.
  const std::vector<Bytes> answers = NextPayloads(client, 2);
  ASSERT_EQ(answers.size(), 2u);
  // (1, 5) of player 77 over (12, 12), size 3, one cell (13, 13); then (1, 4) of player 77.
  EXPECT_EQ(answers[0], (Bytes{0x0B, 0x02, 0x01, 0x05, 0x4D, 0,    0,    0,    0,    0,    0,    0,
                               0x0C, 0x00, 0x0C, 0x00, 0x03, 0x00, 0x01, 0x00, 0x0D, 0x00, 0x0D, 0x00}));
  EXPECT_EQ(answers[1], (Bytes{0x0B, 0x02, 0x01, 0x04, 0x4D, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST_F(MovesKnobTest, WrongRequestsAreCheckFailuresWithoutAnswers) {
  // Each row is one bad request and the exact message it must leave. The first two step to a cell
  // two away and to the unit's own cell; the third holds two cells while routes are not taken. A
  // row that leaves out the last field runs without routes.
  const struct {
    uint16_t id;
    Bytes body;
    std::string failure;
    bool routes = false;
  } cases[] = {
      {509, StepOf7701(6, 4), "509.step: (6, 4) is no free neighbour of (4, 4)"},
      {509, StepOf7701(4, 4), "509.step: (4, 4) is no free neighbour of (4, 4)"},
      {509,
       {0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0xFF, 0x02, 0x05, 0x04, 0x06, 0x04},
       "509: body of the wrong size"},
      {509,
       {0x61, 0x22, 0, 0, 0, 0, 0, 0, 0xFF, 0x01, 0x05, 0x04},
       "509.step: unit 8801, marker 255, count 1; expected unit 7701, marker 255, count 1"},
      {514,
       {0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x09, 0x00, 0x04, 0x00},
       "514.cell: unit 7701 at (4, 4) acts on (9, 4); expected the door (9, 4) next to unit 7701"},
      {514, {0x15, 0x1E, 0}, "514: body of the wrong size"},
      // Target (8801) before the item (101).
      {522,
       {0x61, 0x22, 0, 0, 0, 0, 0, 0, 0x65, 0, 0, 0, 0, 0, 0, 0, 0x15, 0x1E, 0, 0, 0, 0, 0, 0},
       "522.order: the first field 8801 is not the unit 7701"},
      {522, {0x15, 0x1E, 0, 0, 0, 0, 0, 0}, "522: body of 8 bytes; expected 24"},
      {526, {0xFF, 0xFF}, "526: body of the wrong size"},
      // With routes taken, a route through the chest at (7, 6).
      {509,
       {0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0xFF, 0x03, 0x05, 0x05, 0x06, 0x05, 0x07, 0x06},
       "509.step: (7, 6) is no free neighbour of (6, 5)",
       true},
  };
  for (const auto& one : cases) {
    // Each case gets its own peer, so the unit starts at (4, 4) again and the list holds this
    // case's failure alone.
    BattleScenario peer;
    ASSERT_NO_FATAL_FAILURE(UseMovesKnob(peer, one.routes));
    RawClient client(peer.GamePort());
    ASSERT_EQ(StartMovesBattle(client).size(), 5u);
    client.Send(GameRequest(one.id, one.body));
    // A map mark after it: its answer comes first, so the wrong request had none.
    client.Send(GameRequest(526, {0xFF, 0xFF, 0xFF, 0xFF}));
    const std::vector<Bytes> next = NextPayloads(client, 1);
    ASSERT_EQ(next.size(), 1u) << one.failure;
    EXPECT_EQ(next[0][0] | next[0][1] << 8, 523) << one.failure;
    // For the route the message names (6, 5) as the cell left, so a route is checked cell by cell
    // from where the last one ended, not from the start.
    EXPECT_EQ(peer.CheckFailures(), std::vector<std::string>{one.failure});
  }
}

TEST(MovesKnob, RosterTakesSettingFourAndTheKnobsCells) {
  testpeer::Roster roster = testpeer::Roster::Default();
  // Works on a plain roster, without a scenario: it overwrites the setting, cells and points of
  // the default units. The cells match those in the place lists sent at the start of a battle.
  testpeer::ApplyMovesRoster(roster);
  EXPECT_EQ(roster.settingId, 4);
  ASSERT_EQ(roster.units.size(), 2u);
  EXPECT_EQ(roster.units[0].x, 4);
  EXPECT_EQ(roster.units[0].y, 4);
  EXPECT_EQ(roster.units[0].movePoints, 8);
  EXPECT_EQ(roster.units[0].commonPoints, 4);
  EXPECT_EQ(roster.units[1].x, 13);
  EXPECT_EQ(roster.units[1].y, 13);
  EXPECT_EQ(roster.units[1].movePoints, 3);

  // A roster without units must stay without them: the function may neither add units nor count on
  // two being there.
  testpeer::Roster empty;
  testpeer::ApplyMovesRoster(empty);
  EXPECT_TRUE(empty.units.empty());
}

}  // namespace
}  // namespace qlx::test
