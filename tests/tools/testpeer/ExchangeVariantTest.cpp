#include "tools/testpeer/ExchangeVariant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/Roster.h"

namespace qlx::test {
namespace {

using testpeer::BattleScenario;
using testpeer::Bytes;

// Rifle <low byte> of prototype 50001: count 1, durability 150, no upgrades, no modifications.
Bytes ExchangeRifle(uint8_t low) {
  return {low,  0x23, 0, 0, 0, 0, 0, 0,  // id 0x23xx
          0x51, 0xC3,                    // prototype 50001
          0x01, 0x00,                    // count 1
          0x96, 0x00,                    // durability 150
          0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

TEST(ExchangeVariant, OpensTheChestForTheOwnUnitAfterThePlaces) {
  BattleScenario scenario;
  ASSERT_TRUE(scenario.UseVariant(testpeer::kExchangeVariant));
  RawClient client(scenario.GamePort());
  client.Send(testpeer::BuildFrame(Command(409, {}), 7));
  std::vector<Bytes> received;
  for (const auto& datagram : client.ReadDatagrams(5)) received.push_back(PayloadOf(*datagram));
  ASSERT_EQ(received.size(), 5u);
  std::vector<uint16_t> ids;
  for (const Bytes& payload : received) ids.push_back(static_cast<uint16_t>(payload[0] | payload[1] << 8));
  EXPECT_EQ(ids, (std::vector<uint16_t>{505, 512, 511, 511, 517}));

  // The chest's state, so the client keeps drawing it: one record, a container, open, at (7, 6), map item 1.
  const Bytes chest = {0xFF, 0x01,                           // 511
                       0x01, 0x00,                           // one record
                       0x02, 0x02,                           // kind 2, state 2
                       0x07, 0x00, 0x06, 0x00,               // cell (7, 6)
                       0x01, 0,    0,    0,    0, 0, 0, 0};  // id 1
  EXPECT_EQ(received[3], chest);

  Bytes open = {0x05, 0x02,                    // 517
                0x15, 0x1E, 0, 0, 0, 0, 0, 0,  // unit 7701
                0x01, 0x00, 0, 0, 0, 0, 0, 0,  // partner: the chest, map item 1
                0x01, 0x00, 0, 0, 0, 0, 0, 0,  // container owner 1
                0x05, 0x00,                    // capacity 5
                0x03, 0x00};                   // three items
  for (uint8_t low : {0x8D, 0x8E, 0x8F}) {
    const Bytes rifle = ExchangeRifle(low);  // 9101..9103
    open.insert(open.end(), rifle.begin(), rifle.end());
  }
  EXPECT_EQ(received[4], open);

  const testpeer::Roster roster = scenario.GetRoster();
  EXPECT_EQ(roster.settingId, 4);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

}  // namespace
}  // namespace qlx::test
