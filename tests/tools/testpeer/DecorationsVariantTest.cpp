#include "tools/testpeer/DecorationsVariant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/testpeer/HexFixture.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/BattleScenario.h"

namespace qlx::test {
namespace {

using testpeer::BattleScenario;
using testpeer::Bytes;

// The birds' setting started at once after the lobby, the variant used after the lobby knobs are set.
struct DecorationsRun {
  BattleScenario scenario;

  DecorationsRun() {
    testpeer::LobbyScenario::LobbyKnobs lobby;
    lobby.enterAtOnce = true;
    scenario.SetKnobs(lobby);
    BattleScenario::BattleKnobs battle;
    battle.startAtOnce = true;
    scenario.SetKnobs(battle);
  }
};

uint16_t DecorationsPayloadId(const Bytes& payload) {
  return payload.size() < 2 ? 0 : static_cast<uint16_t>(payload[0] | payload[1] << 8);
}

TEST(DecorationsVariant, StartsTheBirdsSettingWithThePetsFlagAndPlacesBothUnits) {
  DecorationsRun run;
  ASSERT_TRUE(run.scenario.UseVariant(testpeer::kDecorationsVariant));
  LobbyClient client(run.scenario, "Alpha1");
  const std::vector<Bytes> received = client.Next(10);
  ASSERT_EQ(received.size(), 10u);
  std::vector<uint16_t> ids;
  for (const Bytes& payload : received) ids.push_back(DecorationsPayloadId(payload));
  EXPECT_EQ(ids, (std::vector<uint16_t>{104, 105, 201, 205, 402, 204, 403, 505, 512, 511}));

  // The lobby's own player record carries flag word 0x0080.
  Bytes playerData = ReadHexFixture("lobby-105.hex");
  ASSERT_GT(playerData.size(), 37u);
  ASSERT_EQ(playerData[35], 0x00);
  playerData[35] = 0x80;
  EXPECT_EQ(received[1], Command(105, playerData));

  // The battle start: setting 5 instead of 1, P1's flag word 0x0080, the checksum of the birds' map.
  Bytes start = ReadHexFixture("start-505.hex");
  ASSERT_EQ(start.size(), 1097u);
  ASSERT_EQ(start[33], 0x01);   // map setting 1
  ASSERT_EQ(start[85], 0x00);   // P1's flag word
  ASSERT_EQ(start[581], 0x0B);  // U1's level
  ASSERT_EQ(start[585], 0x64);  // U1's hit points
  ASSERT_EQ(start[832], 0x0B);  // U2's level
  ASSERT_EQ(start[836], 0x64);  // U2's hit points
  start[33] = 0x05;
  start[85] = 0x80;
  const Bytes birdsCheck = {0x39, 0x30, 0x00,
                            0x00};  // 12345, as mapgen_dump prints it for setting 5, options 0x00C0
  std::copy(birdsCheck.begin(), birdsCheck.end(), start.end() - 12);
  EXPECT_EQ(received[7], Command(505, start));

  // Player 77, 60000 ms, counter 0, 600000 ms left.
  const Bytes turnOf77 = {0x00, 0x02, 0x4D, 0, 0,    0,    0,    0, 0, 0, 0x60, 0xEA,
                          0,    0,    0,    0, 0xC0, 0x27, 0x09, 0, 0, 0, 0,    0};
  EXPECT_EQ(received[8], turnOf77);

  // 7701 of team 1 at the first start position (18, 20), 8801 of team 2 at the second (22, 20), both facing
  // 7 with view radius 8.
  const Bytes places = {0xFF, 0x01, 0x02, 0x00,                                            // 511, two records
                        0x04, 0x00, 0x12, 0x00, 0x14, 0x00, 0x15, 0x1E, 0, 0, 0, 0, 0, 0,  // unit 7701
                        0x01, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, 0x07,                    //
                        0x04, 0x00, 0x16, 0x00, 0x14, 0x00, 0x61, 0x22, 0, 0, 0, 0, 0, 0,  // unit 8801
                        0x02, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, 0x07};
  EXPECT_EQ(received[9], places);
  EXPECT_TRUE(run.scenario.CheckFailures().empty()) << testing::PrintToString(run.scenario.CheckFailures());
}

TEST(DecorationsVariant, KeepsTheOtherLobbyKnobsAndTheOtherPlayersFlags) {
  DecorationsRun run;
  testpeer::LobbyScenario::LobbyKnobs lobby = run.scenario.GetLobbyKnobs();
  lobby.playerFlags = 0x0001;
  lobby.playerLevel = 9;
  run.scenario.SetKnobs(lobby);
  ASSERT_TRUE(run.scenario.UseVariant(testpeer::kDecorationsVariant));
  const testpeer::LobbyScenario::LobbyKnobs used = run.scenario.GetLobbyKnobs();
  EXPECT_EQ(used.playerFlags, 0x0081);
  EXPECT_EQ(used.playerLevel, 9);
  EXPECT_TRUE(used.enterAtOnce);
  const testpeer::Roster roster = run.scenario.GetRoster();
  ASSERT_EQ(roster.players.size(), 2u);
  EXPECT_EQ(roster.settingId, 5);
  EXPECT_EQ(roster.players[0].flags, 0x0080);
  EXPECT_EQ(roster.players[1].flags, 0x0000);
  ASSERT_EQ(roster.units.size(), 2u);
}

}  // namespace
}  // namespace qlx::test
