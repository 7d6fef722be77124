/*
 * Exercises PerksScenario as a lobby client would and checks how it treats unit records (id 110):
 * the squad it hands out, the record it answers, the ones it refuses and the foreign one it takes
 * silently. The tests that send a record keep one order: take one frame, send
 * EnterLocationRequest(77), read its five answers, then send the record, so that later frames
 * belong to it. Expected bytes are written by hand, so a mistake shared by the peer's writer and
 * the client's reader would still show. Besides the frames, the socket tests compare the
 * scenario's list of check failures.
 */
#include "tools/testpeer/PerksScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/net/PlayerCardData.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Unit.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test::perks_scenario_test {
namespace {

using testpeer::Bytes;
using testpeer::PerksScenario;

// Puts the 16-bit id 110 in front of the body and frames both with BuildFrame. The body goes in
// unchecked, which lets the failure cases send records that are too short or too long.
Bytes UnitStatsRequest(const Bytes& body) {
  testpeer::WireWriter frame;
  frame.U16(110);
  Bytes payload = frame.Get();
  payload.insert(payload.end(), body.begin(), body.end());
  return testpeer::BuildFrame(payload, 7);
}

// Slot 2, player id 0, melee 4 and pistol 4, perks 12 and 41.
const Bytes kSlot2Stats = {0x02, 0,    0,    0,    0, 0, 0, 0,    0,  // slot, player id
                           0x04, 0x00, 0x04, 0x00,                    // melee, pistol
                           0,    0,    0,    0,    0, 0, 0, 0,    0,    0,    0,    0,    0,
                           0,    0,    0,    0,    0, 0, 0, 0x02, 0x00, 0x0C, 0x00, 0x29, 0x00};

// Unit 7703 of player 77 named "Cedar", then its three empty slots.
const Bytes kSlot2UnitHead = {0x17, 0x1E, 0,   0,   0,   0,   0,   0,  // unit 7703
                              0x4D, 0,    0,   0,   0,   0,   0,   0,  // player 77
                              0x05, 0x00, 'C', 'e', 'd', 'a', 'r',     // name
                              0,    0,    0,   0,   0,   0,   0,   0, 0, 0, 0, 0,
                              0,    0,    0,   0,   0,   0,   0,   0, 0, 0, 0, 0};

// Tells the units apart by their spent points: the first pattern has 4 + 4 = 8 points with perks 1
// and 2, the second 4 + 2 = 6 points with perk 12 alone. That leaves the last unit room for the
// two pistol points and the perk 41 that kSlot2Stats adds.
TEST(PerksScenario, UnitRecordsOfThePlayerDataLeaveOnlyTheLastUnitPoints) {
  PerksScenario scenario;
  ASSERT_TRUE(scenario.IsListening());
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  const std::vector<Bytes> lobby = client.Next(1);
  ASSERT_EQ(lobby.size(), 1u);
  // The three unit records end with their skills and perks (12 int16, count, ids) and the name; search for
  // each by hand-written bytes.
  const Bytes full = {0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0, 0, 0, 0,    0,    0,    0,    0,    0,
                      0,    0,    0,    0,    0,    0,    0, 0, 0, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00};
  const Bytes last = {0x04, 0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0,    0,    0,    0,
                      0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x0C, 0x00};
  const Bytes& data = lobby[0];
  size_t fullCount = 0;
  // After a match the search restarts one byte past its beginning. The step stays in range because
  // the loop body runs only while at is not the end.
  for (auto at = data.begin(); (at = std::search(at, data.end(), full.begin(), full.end())) != data.end();
       ++at)
    ++fullCount;
  EXPECT_EQ(fullCount, 2u);
  EXPECT_NE(std::search(data.begin(), data.end(), last.begin(), last.end()), data.end());
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(PerksScenario, AUnitRecordIsAnsweredWithThatUnitAsSent) {
  PerksScenario scenario;
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  // The entry's answers have to be read first, or Next(1) below would return one of them instead
  // of the answer to the record.
  ASSERT_EQ(client.Next(5).size(), 5u);
  client.Raw().Send(UnitStatsRequest(kSlot2Stats));
  const std::vector<Bytes> answer = client.Next(1);
  ASSERT_EQ(answer.size(), 1u);
  const Bytes& payload = answer[0];
  ASSERT_GE(payload.size(), 2u);
  EXPECT_EQ(payload[0], 110);
  EXPECT_EQ(payload[1], 0);
  // Asserted before std::equal, which would read past the end of a shorter payload. The offset 2
  // skips the id checked above.
  ASSERT_GE(payload.size(), 2 + kSlot2UnitHead.size());
  EXPECT_TRUE(std::equal(kSlot2UnitHead.begin(), kSlot2UnitHead.end(), payload.begin() + 2));
  // Drops the 1-byte slot and the 8-byte player id, since the answer carries the unit's own header
  // instead. The other 30 bytes (24 of skills, 2 of count, 4 of perk ids) must come back
  // unchanged.
  const Bytes stats(kSlot2Stats.begin() + 9, kSlot2Stats.end());
  EXPECT_NE(std::search(payload.begin(), payload.end(), stats.begin(), stats.end()), payload.end());
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// Each body breaks one rule, and the scenario has to report exactly that failure and no other. A
// well-formed body here is 9 bytes of slot and player id plus 26 zeros, 35 in all, with the own
// player sent as id 0.
TEST(PerksScenario, BadUnitRecordsAreNamedFailures) {
  const Bytes zeros(26, 0);  // 12 skills and no perks
  auto record = [&zeros](Bytes head) {
    head.insert(head.end(), zeros.begin(), zeros.end());
    return head;
  };
  // 0x4E is 78, hence the "got" of the second case. The third body ends after the first skill, 11
  // bytes in. The fourth has one zero too many in its head: the first 35 of its 36 bytes read as a
  // valid record and 1 is left over.
  const struct {
    const char* name;
    Bytes body;
    std::vector<std::string> failures;
  } cases[] = {
      {"slot 3", record({0x03, 0, 0, 0, 0, 0, 0, 0, 0}), {"110.slot: no unit 3"}},
      {"another player",
       record({0x01, 0x4E, 0, 0, 0, 0, 0, 0, 0}),
       {"110.playerId: expected \"0\", got \"78\""}},
      {"cut short", {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x00}, {"110: body ends early"}},
      {"a byte left", record({0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x00}), {"110: 1 bytes left"}},
  };
  // A new scenario for each case keeps the failure of one out of the list of the next.
  for (const auto& c : cases) {
    PerksScenario scenario;
    LobbyClient client(scenario, "Alpha1");
    client.Next(1);
    client.Raw().Send(EnterLocationRequest(77));
    ASSERT_EQ(client.Next(5).size(), 5u) << c.name;
    client.Raw().Send(UnitStatsRequest(c.body));
    // The test waits on the peer rather than for an answer frame: first until the 110 has arrived,
    // then until a failure is recorded. Without the second wait the list could be compared before
    // the check has run.
    ASSERT_TRUE(scenario.Peer().WaitFor(110, kRawLimitMs)) << c.name;
    ASSERT_TRUE(scenario.Peer().WaitUntil([&] { return !scenario.CheckFailures().empty(); }, kRawLimitMs))
        << c.name;
    EXPECT_EQ(scenario.CheckFailures(), c.failures) << c.name;
  }
}

// Unit 0 of the foreign card: melee 4, shotgun 3, perks 1 and 2.
const Bytes kForeignUnit0Stats = {0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0,    0,    0,    0,
                                  0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                  0,    0,    0,    0,    0x02, 0x00, 0x01, 0x00, 0x02, 0x00};

// Slot 0 of player 78: melee 4, pistol 1, shotgun 3, perks 1 and 2.
const Bytes kForeignSlot0Stats = {0x00, 0x4E, 0,    0,    0,    0,    0,    0,    0,  // slot, player id
                                  0x04, 0x00, 0x01, 0x00, 0x03, 0x00, 0,    0,    0,    0,
                                  0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                  0,    0,    0,    0,    0x02, 0x00, 0x01, 0x00, 0x02, 0x00};

TEST(PerksScenario, TheForeignCardReadsBackWithOneSkillPointLeftOnUnitZero) {
  const Bytes body = PerksScenario::ForeignCardBody();
  EXPECT_NE(std::search(body.begin(), body.end(), kForeignUnit0Stats.begin(), kForeignUnit0Stats.end()),
            body.end());
  PlayerCardData card;
  // This pointer is kept beside the BaseFile one given to Read so that the position can be queried
  // afterwards. Position equal to size means the reader left no byte of the body over.
  const IntrusivePtr<MemoryFile> file = FileOf(body);
  ASSERT_TRUE(card.Read(IntrusivePtr<BaseFile>(file.get())));
  EXPECT_EQ(file->GetPosition(), file->GetSize());
  EXPECT_EQ(card.player->id, 78);
  EXPECT_EQ(card.player->nick, "Bravo2");
  EXPECT_EQ(card.player->level, 3);
  // The experience level 3 starts at: the gauge reads level 3 from it.
  EXPECT_EQ(card.player->statistics[0], 3960);
  // Index 0 is melee and index 2 shotgun, so unit 0 has spent 4 + 3 = 7 points. kForeignSlot0Stats
  // sends the same skills with pistol raised from 0 to 1, the eighth point.
  const StatManager& unit0 = *card.units[0]->stats;
  EXPECT_EQ(unit0.skills[0], 4);
  EXPECT_EQ(unit0.skills[2], 3);
  EXPECT_TRUE(unit0.HasPerk(1));
  EXPECT_TRUE(unit0.HasPerk(2));
  EXPECT_EQ(SumSpentSkillPoints(*card.units[1]->stats), 0);
  EXPECT_EQ(SumSpentSkillPoints(*card.units[2]->stats), 0);
}

// With the knob set before the client is created, a record for player 78 leaves no failure, while
// BadUnitRecordsAreNamedFailures shows the same id refused without it.
TEST(PerksScenario, TheAdministratorKnobAnswersTheWhoisAndTakesTheForeignRecordSilently) {
  PerksScenario scenario;
  scenario.UseAdminKnob();
  EXPECT_EQ(scenario.GetLobbyKnobs().playerFlags, 0x80);
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  ASSERT_EQ(client.Next(5).size(), 5u);
  // The foreign record gets no answer: the next frame is the card of the whois after it.
  client.Raw().Send(UnitStatsRequest(kForeignSlot0Stats));
  client.Raw().Send(ChatRequest(u"/whois Bravo2"));
  const std::vector<Bytes> answer = client.Next(1);
  ASSERT_EQ(answer.size(), 1u);
  ASSERT_GE(answer[0].size(), 2u);
  EXPECT_EQ(answer[0][0], 107);
  EXPECT_EQ(answer[0][1], 0);
  // The card is still the fixed ForeignCardBody(), so the pistol point just sent does not appear
  // in it.
  EXPECT_EQ(Bytes(answer[0].begin() + 2, answer[0].end()), PerksScenario::ForeignCardBody());
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

}  // namespace
}  // namespace qlx::test::perks_scenario_test
