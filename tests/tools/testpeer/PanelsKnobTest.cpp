/*
 * Plays a battle scenario against a raw client and compares the peer's payloads byte for byte,
 * with either the panels or the units knob switched on. The two body tests need no connection and
 * check the body builders alone. The scenario tests share one order: StartWith sets the knobs, a
 * client connects to the game port, Start takes the four opening payloads, and what the knob adds
 * is read after them. Payloads are read in sequence, so one left unread would be taken for the
 * next answer.
 */
#include "tools/testpeer/PanelsKnob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testpeer/HexFixture.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/StartVariant.h"
#include "tools/testpeer/UnitsKnob.h"

namespace qlx::test {
namespace {

using testpeer::BattleScenario;
using testpeer::Bytes;

// 527 of player 77: marker FF, then 20 × (max, level) with satellite (5) 2/2 and gain action (13) 1/1.
Bytes ClanBonusOf77() {
  // The player id takes eight bytes, low byte first, so 77 is 4D and seven zeros. With the marker
  // and the 20 pairs the body is 49 bytes long.
  Bytes body = {0x4D, 0, 0, 0, 0, 0, 0, 0, 0xFF};
  for (int f = 0; f < 20; ++f) {
    const uint8_t level = f == 5 ? 2 : f == 13 ? 1 : 0;
    body.push_back(level);
    body.push_back(level);
  }
  return body;
}

// Puts the 16-bit packet id in front of a body, low byte first: 527 is 0x020F, so the payload
// begins 0F 02.
Bytes PanelsWithId(uint16_t id, const Bytes& body) {
  Bytes payload = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
  payload.insert(payload.end(), body.begin(), body.end());
  return payload;
}

class PanelsKnobTest : public testing::Test {
 protected:
  // A failed assertion in here leaves only this helper, not the calling test, which would go on
  // without the knobs set.
  void StartWith(bool panels, bool units) {
    ASSERT_TRUE(scenario.UseVariant(testpeer::kStartVariant));
    BattleScenario::BattleKnobs knobs;
    knobs.panels = panels;
    knobs.units = units;
    scenario.SetKnobs(knobs);
  }

  // Starts the battle and reads the start, the turn and both place lists.
  std::vector<Bytes> Start(RawClient& client) {
    // The four payloads carry the ids 505, 512, 511 and 511. Callers assert the size before they
    // read on.
    client.Send(GameRequest(409));
    return NextPayloads(client, 4);
  }

  // gtest builds a new fixture for each test, so knobs and recorded failures do not carry over.
  BattleScenario scenario;
};

TEST(PanelsKnobBodies, ClanBonusPlayerFlagsAndStatus) {
  EXPECT_EQ(testpeer::PanelsClanBonusBody(77), ClanBonusOf77());
  // The flags take one byte after the id and the status takes four, so 4 is sent as 04 but 2 as 02
  // 00 00 00.
  EXPECT_EQ(testpeer::PanelsPlayerFlagsBody(88, 4), (Bytes{0x58, 0, 0, 0, 0, 0, 0, 0, 0x04}));
  EXPECT_EQ(testpeer::PanelsPlayerStatusBody(88, 2), (Bytes{0x58, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0}));
}

TEST(UnitsKnobBodies, EachPacketInItsLayout) {
  // 8801 is 61 22.
  EXPECT_EQ(testpeer::UnitsOutfitBody(8801, 10001),
            (Bytes{0x61, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x27, 0, 0, 0}));
  // With 0 as second argument the body ends after the two-byte field, 14 bytes against the 17
  // above. The last three bytes follow only 10001, which is 0x2711 and goes out as 11 27.
  EXPECT_EQ(testpeer::UnitsOutfitBody(8801, 0), (Bytes{0x61, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Owner 77, team 1, prototype 60201 (29 EB), trap 7001 (59 1B), value 0.
  EXPECT_EQ(testpeer::UnitsTrapBody(77, 1, 60201, 7001, 0),
            (Bytes{0x4D, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x29, 0xEB, 0x59, 0x1B, 0, 0, 0, 0, 0, 0, 0, 0}));
  // One record: kind 3, state 0, (6, 6), id 7001, team 1, radius 0.0, power, detect and facing 0.
  EXPECT_EQ(testpeer::UnitsTrapPlaceBody(7001, 1, CellPoint(6, 6)),
            (Bytes{0x01, 0x00, 0x03, 0x00, 0x06, 0x00, 0x06, 0x00, 0x59, 0x1B, 0, 0,
                   0,    0,    0,    0,    0x01, 0,    0,    0,    0,    0,    0, 0}));
  // 7701 is 0x1E15, so the bodies about this unit start with 15 1E and six zeros.
  EXPECT_EQ(testpeer::UnitsPointsBody(7701, 1, 1, 1),
            (Bytes{0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x01, 0x01, 0x01}));
  // Unit, hit points 60, battle value 0.0, move 1, common 1, shock 0.0, poison 0, blindness 0.0, flags 2,
  // source 4, wear 0.
  EXPECT_EQ(testpeer::UnitsEffectsBody(7701, 60, 1, 1, 0x2, 4, 0),
            (Bytes{0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x3C, 0x00, 0,    0, 0, 0, 0x01, 0x01,
                   0,    0,    0, 0, 0, 0, 0, 0, 0,    0,    0x02, 0, 0, 0, 0x04, 0x00}));
  EXPECT_EQ(testpeer::UnitsOpticBody(7701, 30001, CellPoint(12, 12)),
            (Bytes{0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x31, 0x75, 0x0C, 0x00, 0x0C, 0x00}));
  // The item is a 64-bit id, unlike the 16-bit 30001 above: 9021 is 0x233D, sent as 3D 23 and six
  // zeros.
  EXPECT_EQ(testpeer::UnitsItemUsedBody(7701, 9021),
            (Bytes{0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x3D, 0x23, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PanelsKnobTest, StartPlacesBothOwnUnitsAndGivesTheClanFeatures) {
  StartWith(true, false);
  RawClient client(scenario.GamePort());
  const std::vector<Bytes> started = Start(client);
  ASSERT_EQ(started.size(), 4u);
  // The shift binds tighter than the bitwise or, so the high byte is moved up before the two are
  // joined: F9 and 01 give 0x01F9, which is 505.
  EXPECT_EQ(started[0][0] | started[0][1] << 8, 505);
  EXPECT_EQ(started[1][0] | started[1][1] << 8, 512);
  EXPECT_EQ(started[2][0] | started[2][1] << 8, 511);
  // The knob's places: 7701 at (4, 4), the enemy where the map puts it, 7702 at (5, 4), all facing 7.
  const Bytes& places = started[3];
  // Id, count and three records of 22 bytes make 70. This must be an assertion, because the fixed
  // offsets below would run past the end of a shorter payload.
  ASSERT_EQ(places.size(), 2u + 2u + 3u * 22u);
  EXPECT_EQ(Bytes(places.begin(), places.begin() + 4), (Bytes{0xFF, 0x01, 0x03, 0x00}));
  EXPECT_EQ(Bytes(places.begin() + 4, places.begin() + 18),
            (Bytes{0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x15, 0x1E, 0, 0, 0, 0, 0, 0}));
  // Offset 48 is the third record: 4 bytes of id and count, then two records of 22.
  EXPECT_EQ(Bytes(places.begin() + 48, places.begin() + 62),
            (Bytes{0x04, 0x00, 0x05, 0x00, 0x04, 0x00, 0x16, 0x1E, 0, 0, 0, 0, 0, 0}));
  const std::vector<Bytes> after = NextPayloads(client, 2);
  ASSERT_EQ(after.size(), 2u);
  // 507: 7701 with 2 move and 3 common points, no hint.
  EXPECT_EQ(after[0], (Bytes{0xFB, 0x01, 0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0x02, 0x03, 0xFF}));
  EXPECT_EQ(after[1], PanelsWithId(527, ClanBonusOf77()));

  // The roster has to agree with what went over the wire, such as the 2 move and 3 common points
  // of the 507.
  const testpeer::Roster roster = scenario.GetRoster();
  ASSERT_EQ(roster.units.size(), 3u);
  EXPECT_EQ(roster.players[0].clanId, 7);
  EXPECT_EQ(roster.units[0].hitPoints, 80);
  EXPECT_EQ(roster.units[0].commonPoints, 3);
  EXPECT_EQ(roster.units[0].movePoints, 2);
  EXPECT_EQ(roster.units[0].weapon2, testpeer::kPanelsPistolId);
  EXPECT_EQ(scenario.GetLobbyKnobs().clanId, 7);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST_F(PanelsKnobTest, TheClanBonusRequestIsAnsweredByTheOtherPlayersFlagsAndStatus) {
  StartWith(true, false);
  RawClient client(scenario.GamePort());
  ASSERT_EQ(Start(client).size(), 4u);
  // Takes the 507 and the 527 that follow the start, or they would be read as the answers below.
  ASSERT_EQ(NextPayloads(client, 2).size(), 2u);
  // Feature 13 in one byte, unit 7701 in eight, and zeros for the rest.
  const Bytes gainAction = {0x0D, 0x15, 0x1E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  client.Send(GameRequest(527, gainAction));
  client.Send(GameRequest(527, gainAction));
  const std::vector<Bytes> answers = NextPayloads(client, 2);
  ASSERT_EQ(answers.size(), 2u);
  // 503 with the flags comes before 504 with the status, and both are about player 88, not the
  // asking player 77.
  EXPECT_EQ(answers[0], (Bytes{0xF7, 0x01, 0x58, 0, 0, 0, 0, 0, 0, 0, 0x04}));
  EXPECT_EQ(answers[1], (Bytes{0xF8, 0x01, 0x58, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0}));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST_F(PanelsKnobTest, TheUnitsKnobAnswersTheWeaponSwitchAndBeginsWithTheEnemysOutfit) {
  StartWith(false, true);
  RawClient client(scenario.GamePort());
  ASSERT_EQ(Start(client).size(), 4u);
  client.Send(GameRequest(519, {0x15, 0x1E, 0, 0, 0, 0, 0, 0}));
  const std::vector<Bytes> answers = NextPayloads(client, 2);
  ASSERT_EQ(answers.size(), 2u);
  // The switch comes back with the same id and unit: 519 is 0x0207, sent as 07 02.
  EXPECT_EQ(answers[0], (Bytes{0x07, 0x02, 0x15, 0x1E, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(answers[1], PanelsWithId(506, testpeer::UnitsOutfitBody(8801, 10001)));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST_F(PanelsKnobTest, AWeaponSwitchOfTheWrongSizeIsAFailure) {
  StartWith(false, true);
  RawClient client(scenario.GamePort());
  ASSERT_EQ(Start(client).size(), 4u);
  // Three bytes stand where the unit id needs eight.
  client.Send(GameRequest(519, {0x15, 0x1E, 0}));
  // The outfit still follows; the short request was not answered.
  const std::vector<Bytes> next = NextPayloads(client, 1);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0][0] | next[0][1] << 8, 506);
  // Comparing the whole list also proves that nothing else was recorded as a failure.
  EXPECT_EQ(scenario.CheckFailures(), std::vector<std::string>{"519: body of the wrong size"});
}

}  // namespace
}  // namespace qlx::test
