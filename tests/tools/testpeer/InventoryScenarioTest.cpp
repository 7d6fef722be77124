/*
 * Checks the inventory scenario at three levels: the units in its roster, the messages a client
 * receives on joining, and the body of a later inventory update. Expected messages are put
 * together byte by byte from small record helpers, so a shifted field shows up as a plain
 * difference.
 */
#include "tools/testpeer/InventoryScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/Roster.h"

namespace qlx::test {
namespace {

using testpeer::Bytes;
using testpeer::InventoryScenario;

// The two arguments must be different vectors, because insert may not take a range from the vector
// it grows.
void AppendInventoryBytes(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// A weapon record: id 0x23xx, the prototype, count 1, the durability, no upgrades, no modifications.
Bytes InventoryWeapon(uint8_t low, uint8_t proto0, uint8_t proto1, uint8_t durability) {
  // Durability is passed as one byte and its high byte is fixed at 0, so 255 is the limit.
  Bytes record = {low, 0x23, 0, 0, 0, 0, 0, 0, proto0, proto1, 0x01, 0x00, durability, 0x00};
  // The 14 bytes above plus 13 zeros for the empty upgrades and modifications make a record of 27.
  record.resize(record.size() + 13, 0);
  return record;
}

// The fourth unit belongs to player 88, so the team itself is the first three: one with points to
// spend, one with a single common point and no moves, and one with no hit points.
TEST(InventoryScenario, TheTeamHasALivingAWeakAndADeadUnit) {
  const testpeer::Roster roster = InventoryScenario::InventoryRoster();
  ASSERT_EQ(roster.units.size(), 4u);
  EXPECT_EQ(roster.units[0].id, 7701);
  EXPECT_EQ(roster.units[0].commonPoints, 5);
  EXPECT_EQ(roster.units[1].id, 7702);
  EXPECT_EQ(roster.units[1].commonPoints, 1);
  EXPECT_EQ(roster.units[1].movePoints, 0);
  EXPECT_EQ(roster.units[2].id, 7703);
  EXPECT_EQ(roster.units[2].hitPoints, 0);
  EXPECT_EQ(roster.units[3].owner, 88);
}

TEST(InventoryScenario, SendsTheBackpackAfterThePlaces) {
  InventoryScenario scenario;
  RawClient client(scenario.GamePort());
  // A bare 409 is enough to get the battle messages; the client sends nothing else.
  client.Send(testpeer::BuildFrame(Command(409, {}), 7));
  std::vector<Bytes> received;
  for (const auto& datagram : client.ReadDatagrams(4)) received.push_back(PayloadOf(*datagram));
  ASSERT_EQ(received.size(), 4u);
  std::vector<uint16_t> ids;
  for (const Bytes& payload : received) ids.push_back(static_cast<uint16_t>(payload[0] | payload[1] << 8));
  EXPECT_EQ(ids, (std::vector<uint16_t>{505, 512, 511, 518}));

  Bytes update = {0x06, 0x02,                                             // 518
                  0x15, 0x1E, 0,    0,   0, 0, 0, 0,                      // unit 7701
                  0,    0,    0,    0,   0, 0, 0, 0,                      // no armour
                  0x29, 0x23, 0,    0,   0, 0, 0, 0,                      // the rifle 9001
                  0,    0,    0,    0,   0, 0, 0, 0,                      // no second weapon
                  0x15, 0x1E, 0,    0,   0, 0, 0, 0,                      // container 7701
                  0x0C, 0x00, 0x05, 0x00};                                // capacity 12, five items
  AppendInventoryBytes(update, InventoryWeapon(0x29, 0x51, 0xC3, 0x96));  // rifle 50001, 150
  AppendInventoryBytes(update, InventoryWeapon(0xF1, 0x91, 0xE2, 0x78));  // pistol 58001, 120
  // Items that are not weapons end after the durability, so their records take 14 bytes instead of
  // 27.
  AppendInventoryBytes(update,
                       {0xF2, 0x23, 0, 0, 0, 0, 0, 0, 0x6E, 0xC3, 0x01, 0x00, 0x00, 0x00});  // silencer
  // Both stacks of rounds share a prototype but have ids of their own, 9203 and 9204, so they
  // count as two of the five items.
  AppendInventoryBytes(update,
                       {0xF3, 0x23, 0, 0, 0, 0, 0, 0, 0x68, 0xBF, 0x1E, 0x00, 0x00, 0x00});  // 30 rounds
  AppendInventoryBytes(update,
                       {0xF4, 0x23, 0, 0, 0, 0, 0, 0, 0x68, 0xBF, 0x28, 0x00, 0x00, 0x00});  // 40 rounds
  EXPECT_EQ(received[3], update);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(InventoryScenario, TheUpdateLosesTheSilencerAndKeepsThePistolInSlot2) {
  // The body starts without the command id, so its offsets are two lower than in the message
  // above. Bytes 24 to 31 are the second weapon slot, now pistol 9201 (0x23F1), and bytes 42 and
  // 43 are the item count, 4 instead of 5 without the silencer.
  const Bytes body = InventoryScenario::InventoryBody(7701, InventoryScenario::kPistolId, false);
  // unit, three slots, owner, capacity, count: 8 * 5 + 4 bytes before the items.
  ASSERT_GT(body.size(), 44u);
  EXPECT_EQ(Bytes(body.begin() + 24, body.begin() + 32), (Bytes{0xF1, 0x23, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(body.begin() + 42, body.begin() + 44), (Bytes{0x04, 0x00}));
}

}  // namespace
}  // namespace qlx::test
