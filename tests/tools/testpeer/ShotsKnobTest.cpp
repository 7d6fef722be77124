#include "tools/testpeer/ShotsKnob.h"

#include <gtest/gtest.h>

#include <string>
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

// Unit 7701 (15 1E ...) shoots at (x, 4) with the rifle 50001 (51 C3), no aimed-shot flag.
Bytes ShotOf7701(uint8_t x) { return {0x15, 0x1E, 0, 0, 0, 0, 0, 0, x, 0x00, 0x04, 0x00, 0x51, 0xC3, 0x00}; }
// The same shot with another weapon prototype (low byte, high byte).
Bytes ShotOf7701With(uint8_t protoLow, uint8_t protoHigh) {
  return {0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x08, 0x00, 0x04, 0x00, protoLow, protoHigh, 0x00};
}

// 510: 7701 from (4, 4) to (8, 4), rifle 50001, modifications 0 0 0, flags 0, killer 0, 100 damage, no round.
const Bytes kShotsHitOf7701 = {0xFE, 0x01, 0x15, 0x1E, 0,    0,    0,    0,    0,    0,    0x04, 0x00,
                               0x04, 0x00, 0x08, 0x00, 0x04, 0x00, 0x51, 0xC3, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x64, 0x00, 0,    0,    0,    0,    0,    0,    0,    0};
// 508: 8801 (61 22 ...) with 0 hit points, value 0.0, no points, no shock, poison or blindness; a normal hit
// (flags 2) from an assault rifle (source 4), no armour wear.
const Bytes kShotsDeadOf8801 = {
    0xFC, 0x01,                                     // 508
    0x61, 0x22, 0,    0,    0,    0,   0, 0,        // unit 8801
    0x00, 0x00, 0,    0,    0,    0,   0, 0,        // 0 hit points, value 0.0, no points
    0,    0,    0,    0,    0,    0,   0, 0, 0, 0,  // shock, poison, blindness 0
    0x02, 0x00, 0x00, 0x00, 0x04, 0x00};            // normal hit, assault rifle, no wear

// The start variant with the shots knob; false when the variant is missing.
bool UseShotsStart(BattleScenario& peer) {
  if (!peer.UseVariant(testpeer::kStartVariant)) return false;
  BattleScenario::BattleKnobs knobs;
  knobs.shots = true;
  peer.SetKnobs(knobs);
  return true;
}

// Starts the battle and reads the start, the turn and both place lists.
std::vector<Bytes> Start(RawClient& client) {
  client.Send(GameRequest(409));
  return NextPayloads(client, 4);
}

class ShotsKnobTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(UseShotsStart(scenario)); }

  BattleScenario scenario;
};

TEST_F(ShotsKnobTest, StartPlacesTheShooterAndItsTargetOnSettingFour) {
  RawClient client(scenario.GamePort());
  const std::vector<Bytes> received = Start(client);
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0][0] | received[0][1] << 8, 505);
  EXPECT_EQ(received[1][0] | received[1][1] << 8, 512);
  EXPECT_EQ(received[2][0] | received[2][1] << 8, 511);
  // 7701 at (4, 4) for team 1 and 8801 at (8, 4) for team 2, both facing 7.
  const Bytes places = {0xFF, 0x01, 0x02, 0x00,                                            //
                        0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x15, 0x1E, 0, 0, 0, 0, 0, 0,  //
                        0x01, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, 0x07,                    //
                        0x04, 0x00, 0x08, 0x00, 0x04, 0x00, 0x61, 0x22, 0, 0, 0, 0, 0, 0,  //
                        0x02, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, 0x07};
  EXPECT_EQ(received[3], places);
  EXPECT_EQ(scenario.GetRoster().settingId, 4);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST_F(ShotsKnobTest, AShotAtTheTargetIsAnsweredByTheHitAndTheTargetsDeath) {
  RawClient client(scenario.GamePort());
  ASSERT_EQ(Start(client).size(), 4u);
  client.Send(GameRequest(520, ShotOf7701(8)));
  const std::vector<Bytes> answers = NextPayloads(client, 2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], kShotsHitOf7701);
  EXPECT_EQ(answers[1], kShotsDeadOf8801);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// The target's new state names the weapon type that hit it and a normal hit, so the client floats the damage
// of a shot rather than of melee and poison.
TEST(ShotsKnob, TheTargetsStateCarriesANormalHitFromTheShotWeaponsType) {
  const struct {
    uint8_t protoLow;
    uint8_t protoHigh;
    uint8_t source;
  } cases[] = {
      {0x51, 0xC3, 0x04},  // 50001: assault rifle
      {0x91, 0xE2, 0x01},  // 58001: pistol
      {0x21, 0xCB, 0x05},  // 52001: sniper rifle
  };
  for (const auto& one : cases) {
    BattleScenario peer;
    ASSERT_TRUE(UseShotsStart(peer));
    RawClient client(peer.GamePort());
    ASSERT_EQ(Start(client).size(), 4u);
    client.Send(GameRequest(520, ShotOf7701With(one.protoLow, one.protoHigh)));
    const std::vector<Bytes> answers = NextPayloads(client, 2);
    ASSERT_EQ(answers.size(), 2u) << int{one.source};
    ASSERT_EQ(answers[1].size(), 34u) << int{one.source};
    // 508 of 8801: the flags (uint32 2: a normal hit), the source, no armour wear.
    const Bytes tail(answers[1].end() - 6, answers[1].end());
    EXPECT_EQ(Bytes(answers[1].begin(), answers[1].begin() + 4), (Bytes{0xFC, 0x01, 0x61, 0x22}));
    EXPECT_EQ(tail, (Bytes{0x02, 0x00, 0x00, 0x00, one.source, 0x00})) << int{one.source};
    EXPECT_TRUE(peer.CheckFailures().empty()) << testing::PrintToString(peer.CheckFailures());
  }
}

TEST_F(ShotsKnobTest, ADeadTargetTakesNoMoreShots) {
  RawClient client(scenario.GamePort());
  ASSERT_EQ(Start(client).size(), 4u);
  client.Send(GameRequest(520, ShotOf7701(8)));
  ASSERT_EQ(NextPayloads(client, 2).size(), 2u);
  client.Send(GameRequest(520, ShotOf7701(8)));
  // The end of the turn after it: its answer comes first, so the second shot had none.
  client.Send(GameRequest(513));
  const std::vector<Bytes> next = NextPayloads(client, 1);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0][0] | next[0][1] << 8, 512);
  const std::vector<std::string> failures = scenario.CheckFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures.front().find("520.shot: unit 7701 at (8, 4)"), std::string::npos) << failures.front();
}

TEST(ShotsKnob, WithTheMovesKnobTheShooterWalksAroundItsTargetAndShootsFromWhereItStands) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(testpeer::kStartVariant));
  BattleScenario::BattleKnobs knobs;
  knobs.moves = true;
  knobs.shots = true;
  scenario.SetKnobs(knobs);
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(409));
  // The start, the chest's lock, the turn and both place lists.
  ASSERT_EQ(NextPayloads(client, 5).size(), 5u);
  for (uint8_t x = 5; x <= 7; ++x) {
    client.Send(GameRequest(509, {0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0xFF, 0x01, x, 0x04}));
    ASSERT_EQ(NextPayloads(client, 2).size(), 2u) << int{x};
  }
  // The target's cell is taken: no step onto it.
  client.Send(GameRequest(509, {0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0xFF, 0x01, 0x08, 0x04}));
  client.Send(GameRequest(520, ShotOf7701(8)));
  const std::vector<Bytes> answers = NextPayloads(client, 2);
  ASSERT_EQ(answers.size(), 2u);
  // 510: 7701 from (7, 4) to (8, 4), the rest as without the moves knob.
  Bytes fromSeven = kShotsHitOf7701;
  fromSeven[10] = 0x07;
  EXPECT_EQ(answers[0], fromSeven);
  EXPECT_EQ(answers[1], kShotsDeadOf8801);
  EXPECT_EQ(scenario.CheckFailures(),
            std::vector<std::string>{"509.step: (8, 4) is no free neighbour of (7, 4)"});
}

TEST(ShotsKnob, WrongShotsAreCheckFailuresWithoutAnswers) {
  const struct {
    Bytes body;
    std::string failure;
  } cases[] = {
      {ShotOf7701(9), "520.shot: unit 7701 at (9, 4); expected unit 7701 at the living target on (8, 4)"},
      {{0x61, 0x22, 0, 0, 0, 0, 0, 0, 0x08, 0x00, 0x04, 0x00, 0x51, 0xC3, 0x00},
       "520.shot: unit 8801 at (8, 4); expected unit 7701"},
      {{0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x08, 0x00, 0x04, 0x00, 0x51, 0xC3}, "520: body of the wrong size"},
      {{0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x08, 0x00, 0x04, 0x00, 0x51, 0xC3, 0x00, 0x00},
       "520: body of the wrong size"},
      {{}, "520: body of the wrong size"},
  };
  for (const auto& one : cases) {
    BattleScenario peer;
    ASSERT_TRUE(UseShotsStart(peer));
    RawClient client(peer.GamePort());
    ASSERT_EQ(Start(client).size(), 4u);
    client.Send(GameRequest(520, one.body));
    // A right shot after it: its answer comes first, so the wrong one had none.
    client.Send(GameRequest(520, ShotOf7701(8)));
    const std::vector<Bytes> next = NextPayloads(client, 1);
    ASSERT_EQ(next.size(), 1u) << one.failure;
    EXPECT_EQ(next[0], kShotsHitOf7701) << one.failure;
    const std::vector<std::string> failures = peer.CheckFailures();
    ASSERT_EQ(failures.size(), 1u) << one.failure;
    EXPECT_NE(failures.front().find(one.failure), std::string::npos) << failures.front();
  }
}

TEST(ShotsKnob, RosterTakesSettingFourAndTheKnobsCells) {
  testpeer::Roster roster = testpeer::Roster::Default();
  testpeer::ApplyShotsRoster(roster);
  EXPECT_EQ(roster.settingId, 4);
  ASSERT_EQ(roster.units.size(), 2u);
  EXPECT_EQ(roster.units[0].x, 4);
  EXPECT_EQ(roster.units[0].y, 4);
  EXPECT_EQ(roster.units[1].x, 8);
  EXPECT_EQ(roster.units[1].y, 4);
  EXPECT_EQ(roster.units[1].hitPoints, 100);

  testpeer::Roster empty;
  testpeer::ApplyShotsRoster(empty);
  EXPECT_TRUE(empty.units.empty());
}

}  // namespace
}  // namespace qlx::test
