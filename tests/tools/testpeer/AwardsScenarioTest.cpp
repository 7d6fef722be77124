/*
 * Drives an awards test peer through a signed-in client, then reads its payloads back with the
 * game's own model classes or compares them with bodies built by the clan scenario. Each test
 * takes the first payload before it asks for anything, so that later indexes start at the answer.
 * Chat lines serve as commands, and a 130 request carries a medal arrangement. What the peer finds
 * wrong in a request lands in its failure list, which the tests compare by exact text and which
 * stays empty after a good exchange.
 */
#include "tools/testpeer/AwardsScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/files/MemoryFile.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/Player.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/ClanScenario.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test::awards_scenario_test {
namespace {

using testpeer::AwardsScenario;
using testpeer::Bytes;
using testpeer::ClanScenario;

constexpr int64_t kNow = AwardsScenario::kServerTime;

// The id is the first two bytes, low byte first: 0x69, 0x00 gives 105. A payload shorter than that
// yields 0, which matches no id expected here, so the assertion fails instead of reading past the
// end.
uint16_t AwardsIdOf(const Bytes& payload) {
  return payload.size() < 2 ? 0 : static_cast<uint16_t>(payload[0] | (payload[1] << 8));
}

// The own player of a 105 payload (id, mask 0xFF, then the player record).
bool ReadAwardsPlayer(const Bytes& payload, Player& player) {
  // The length is tested first because byte 2 is read next; any mask but 0xFF is refused, as only
  // the full record is parsed below.
  if (payload.size() < 3 || payload[2] != 0xFF) return false;
  return player.Read(IntrusivePtr<BaseFile>(FileOf(Bytes(payload.begin() + 3, payload.end())).get()));
}

// The body is appended as raw bytes behind the id, so a case can pass one that is cut, too long or
// has an impossible count.
Bytes ArrangeRequest(const Bytes& body) {
  testpeer::WireWriter frame;
  frame.U16(130);
  Bytes payload = frame.Get();
  payload.insert(payload.end(), body.begin(), body.end());
  return testpeer::BuildFrame(payload, 7);
}

// Clan 45 and one medal: id 601, prototype 601, order 2, a date.
const Bytes kOneMedalArrangement = {0x2D, 0x00,              // clan 45
                                    0x01, 0x00,              // one medal
                                    0x59, 0x02, 0x00, 0x00,  // id 601
                                    0x59, 0x02,              // prototype 601
                                    0x02, 0x00,              // order 2
                                    // the 123's date: 30 days before the sign-in's server time
                                    0x00, 0x40, 0x25, 0x7E, 0xB2, 0x24, 0xDA, 0x01};

TEST(AwardsScenario, TheLobbyHoldsTwoAwardsAndTheCueRaisesTheLevelToSix) {
  AwardsScenario scenario;
  ASSERT_TRUE(scenario.IsListening());
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  const std::vector<Bytes> lobby = client.Next(8);
  ASSERT_EQ(lobby.size(), 8u);
  Player first;
  ASSERT_EQ(AwardsIdOf(lobby[0]), 105);
  ASSERT_TRUE(ReadAwardsPlayer(lobby[0], first));
  EXPECT_EQ(first.level, 3);
  EXPECT_EQ(first.clanId, 45);
  EXPECT_EQ(first.clanRole, 7);
  // Walks every flag, so an award set at an index other than 2 and 7 fails too.
  for (size_t award = 0; award < first.awards.flags.size(); ++award) {
    const uint8_t expected = award == 2 ? 1 : award == 7 ? 3 : 0;
    EXPECT_EQ(first.awards.flags[award], expected) << award;
  }
  EXPECT_EQ(lobby[5], Command(119, ClanScenario::ClanTagsBody()));
  EXPECT_EQ(lobby[6], Command(121, ClanScenario::OwnDiplomacyBody(kNow)));
  EXPECT_EQ(lobby[7], Command(210, ClanScenario::ClanListBody()));

  // The cue is an ordinary chat line; its single answer is a whole new 105, so the awards must
  // come again with the raised level.
  client.Raw().Send(ChatRequest(u"/testpeer levelup"));
  const std::vector<Bytes> raised = client.Next(1);
  ASSERT_EQ(raised.size(), 1u);
  Player second;
  ASSERT_EQ(AwardsIdOf(raised[0]), 105);
  ASSERT_TRUE(ReadAwardsPlayer(raised[0], second));
  EXPECT_EQ(second.level, 6);
  EXPECT_EQ(second.awards.flags[2], 1);
  EXPECT_EQ(second.awards.flags[7], 3);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(AwardsScenario, TheClanInformationCarriesFourMedalsOneOfThemUnplaced) {
  AwardsScenario scenario;
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  ASSERT_EQ(client.Next(8).size(), 8u);
  client.Raw().Send(ChatRequest(u"/claninfo 45"));
  const std::vector<Bytes> info = client.Next(1);
  ASSERT_EQ(info.size(), 1u);
  ASSERT_EQ(AwardsIdOf(info[0]), 123);
  // The two id bytes are skipped. The typed handle is kept beside the stream because the position
  // and size are asked from the same file afterwards.
  const IntrusivePtr<MemoryFile> file = FileOf(Bytes(info[0].begin() + 2, info[0].end()));
  const IntrusivePtr<BaseFile> stream(file.get());
  ClanData clan;
  PlayerTagBlock members;
  ClanDiplomacyTagBlock diplomacy;
  // The three records lie back to back in one stream, so each read starts where the one before
  // stopped and their order cannot change.
  ASSERT_TRUE(clan.Read(stream) && members.Read(stream) && diplomacy.Read(stream));
  EXPECT_EQ(file->GetPosition(), file->GetSize());
  EXPECT_EQ(clan.GetId(), 45);
  ASSERT_TRUE(clan.medals);
  const struct {
    int32_t id;
    int16_t order;
  } medals[] = {{101, 0}, {121, 1}, {601, -1}, {901, 3}};
  // With the count at four, finding the four different ids below leaves no room for an extra
  // medal.
  ASSERT_EQ(clan.medals->Count(), 4);
  for (const auto& medal : medals) {
    const IntrusivePtr<ClanMedal> got = clan.medals->FindById(medal.id);
    ASSERT_TRUE(got) << medal.id;
    EXPECT_EQ(got->GetOrder(), medal.order) << medal.id;
  }
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());

  client.Raw().Send(ChatRequest(u"/claninfo 46"));
  // The sign of the refusal is an entry in the failure list, written while the server runs, so the
  // test polls for it until the limit.
  ASSERT_TRUE(scenario.Peer().WaitUntil(
      [&] {
        const std::vector<std::string> failures = scenario.CheckFailures();
        return std::find(failures.begin(), failures.end(), "204.claninfo: no clan 46") != failures.end();
      },
      kRawLimitMs));
}

TEST(AwardsScenario, TheArrangementIsCheckedForItsClanAndItsWholeMedalList) {
  // The cut body keeps 5 of the date's 8 bytes, and those 5 are reported as left over. The
  // oversized count of 0xFF, 0xFF is followed by one byte, too few for a medal's id, so 1 is left.
  const struct {
    const char* name;
    Bytes body;
    std::vector<std::string> failures;
  } cases[] = {
      {"clan 45, one medal", kOneMedalArrangement, {}},
      {"another clan",
       [] {
         Bytes body = kOneMedalArrangement;
         body[0] = 0x2E;
         return body;
       }(),
       {"130.clanId: expected \"45\", got \"46\""}},
      {"another date",
       [] {
         Bytes body = kOneMedalArrangement;
         body[13] = 0x48;  // 2048 ticks later
         return body;
       }(),
       {"130.date.601: expected \"133459488000000000\", got \"133459488000002048\""}},
      {"cut in the date",
       Bytes(kOneMedalArrangement.begin(), kOneMedalArrangement.end() - 3),
       {"130: body ends early", "130: 5 bytes left"}},
      {"a byte after the list",
       [] {
         Bytes body = kOneMedalArrangement;
         body.push_back(0);
         return body;
       }(),
       {"130: 1 bytes left"}},
      {"a count past the body",
       Bytes{0x2D, 0x00, 0xFF, 0xFF, 0x01},
       {"130: body ends early", "130: 1 bytes left"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scenario for each case keeps one case's failures and journal entries out of the next.
    AwardsScenario scenario;
    LobbyClient client(scenario, "Alpha1");
    client.Next(1);
    client.Raw().Send(ArrangeRequest(c.body));
    // The arrangement is the third journal entry; two are there before it is sent.
    ASSERT_TRUE(scenario.Peer().WaitForJournal(3, kRawLimitMs));
    // The journal entry is written before the handler runs: a ping after it orders the check.
    client.Raw().Send(ChatRequest(u"hello"));
    // Once the ping is journalled as the fourth entry, the arrangement's handler has finished and
    // its failures can be compared.
    ASSERT_TRUE(scenario.Peer().WaitForJournal(4, kRawLimitMs));
    EXPECT_EQ(scenario.CheckFailures(), c.failures);
  }
}

}  // namespace
}  // namespace qlx::test::awards_scenario_test
