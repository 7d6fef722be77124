/*
 * Checks the clan scenario of the test peer in two ways. The static body builders are parsed with
 * the game's own model readers or compared with hand-written bytes, and a running scenario is
 * driven by a client that enters the lobby and types chat commands. The bodies from the builders
 * also serve as the expected replies of the running scenario. Replies are read strictly in order,
 * so a client takes the first payload and the eight lobby payloads before it looks at an answer.
 * Rejected commands are found in the scenario's failure list instead.
 */
#include "tools/testpeer/ClanScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/Player.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/HexFixture.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test::clan_scenario_test {
namespace {

using testpeer::Bytes;
using testpeer::ClanScenario;

// The scenario's fixed server time, not the wall clock: a body built here with kNow can be
// compared byte for byte with what a running scenario sends.
constexpr int64_t kNow = ClanScenario::kServerTime;
constexpr int64_t kDay = ClanScenario::kDay;

// The three parts of a 123 body, in the order they follow each other on the wire. The objects
// exist from the start because ReadBack calls Read on them directly.
struct ReadClanInfo {
  IntrusivePtr<ClanData> clan = MakeIntrusive<ClanData>();
  IntrusivePtr<PlayerTagBlock> members = MakeIntrusive<PlayerTagBlock>();
  IntrusivePtr<ClanDiplomacyTagBlock> diplomacy = MakeIntrusive<ClanDiplomacyTagBlock>();
};

// Reads a 123 body the way the client's handler does; the whole body must be taken.
bool ReadBack(const Bytes& body, ReadClanInfo& out) {
  // Both pointers refer to the same MemoryFile, so the position that the readers advance through
  // the stream is the one compared at the end.
  const IntrusivePtr<MemoryFile> file = FileOf(body);
  const IntrusivePtr<BaseFile> stream(file.get());
  // Each record starts where the one before it ended, so the order is fixed, and the first failing
  // reader stops the rest from parsing at a wrong offset.
  if (!out.clan->Read(stream) || !out.members->Read(stream) || !out.diplomacy->Read(stream)) return false;
  return file->GetPosition() == file->GetSize();
}

// The command id is the first two bytes, low byte first: 7B 00 gives 123. A payload too short to
// hold one gives 0, so the id comparison fails instead of reading past the end.
uint16_t IdOf(const Bytes& payload) {
  return payload.size() < 2 ? 0 : static_cast<uint16_t>(payload[0] | (payload[1] << 8));
}

TEST(ClanScenario, TheOwnClansInformationReadsBackThroughTheModelReaders) {
  ReadClanInfo read;
  ASSERT_TRUE(ReadBack(ClanScenario::ClanInfoBodyOf(45, kNow), read));
  EXPECT_EQ(read.clan->GetId(), 45);
  EXPECT_EQ(read.clan->name, "Own");
  EXPECT_EQ(read.clan->GetLeaderId(), 77);
  EXPECT_EQ(read.clan->GetDescription(), u"Steady as the hills");
  EXPECT_EQ(read.clan->features.pairs[1], (ClanFeatures::Pair{1, 3}));
  EXPECT_EQ(read.clan->features.pairs[3], (ClanFeatures::Pair{3, 3}));
  EXPECT_EQ(read.clan->features.pairs[19], (ClanFeatures::Pair{0, 2}));
  ASSERT_TRUE(read.clan->medals);
  // Looked up by id, so the sequence in the list does not matter. Four distinct ids found and a
  // count of 4 together rule out a further medal. The order may be negative, as for 601.
  const struct {
    int32_t id;
    int16_t order;
    int64_t date;
  } medals[] = {{101, 0, kNow - 30 * kDay},
                {121, 1, kNow - 2 * kDay},
                {601, -1, kNow - 30 * kDay},
                {901, 5, kNow - 30 * kDay}};
  ASSERT_EQ(read.clan->medals->Count(), 4);
  for (const auto& medal : medals) {
    const IntrusivePtr<ClanMedal> got = read.clan->medals->FindById(medal.id);
    ASSERT_TRUE(got) << medal.id;
    EXPECT_EQ(got->GetOrder(), medal.order) << medal.id;
    EXPECT_EQ(got->date, medal.date) << medal.id;
  }

  const std::vector<IntrusivePtr<PlayerTag>>& members = read.members->tags.items;
  // Stops the test on a wrong count, because members 0, 1 and 7 are indexed below.
  ASSERT_EQ(members.size(), 8u);
  EXPECT_EQ(members[0]->nick, "Alpha1");
  EXPECT_EQ(members[0]->clanRole, PlayerTag::kRoleLeader);
  EXPECT_EQ(members[1]->nick, "Bravo2");
  EXPECT_EQ(members[1]->clanRole, 0);
  for (const IntrusivePtr<PlayerTag>& member : members) {
    EXPECT_EQ(member->clanId, 45) << member->nick;
    ASSERT_TRUE(member->outfit) << member->nick;
    EXPECT_EQ(member->outfit->time, kNow) << member->nick;
    EXPECT_EQ(member->locationState, PlayerTag::kStateLocation) << member->nick;
  }
  EXPECT_EQ(members[7]->nick, "Hotel8");
  // The whole flag word is compared, so one stray bit fails the test; the moderator level 2 is
  // then derived from the same word.
  EXPECT_EQ(members[7]->flags, PlayerTag::kFlagOutfit | PlayerTag::kFlagInvisible | 0x40);
  EXPECT_EQ(PlayerModeratorLevel(members[7]->flags), 2);

  ASSERT_EQ(read.diplomacy->tags.size(), 2u);
  const IntrusivePtr<ClanDiplomacyTag> war = read.diplomacy->Find(46);
  ASSERT_TRUE(war);
  EXPECT_EQ(war->state, 2);
  EXPECT_EQ(war->time, kNow - 8 * kDay);
  const IntrusivePtr<ClanDiplomacyTag> marked = read.diplomacy->Find(47);
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->state, 1);
}

// A clan's own relations are not mirrored: the own clan lists 46 as being at war, yet the
// information of 46 has no relation at all. An id without a clan, here 49, gives an empty body and
// not one with blank fields.
TEST(ClanScenario, TheRivalClanHasFourMembersLastSeenElevenDaysAgo) {
  ReadClanInfo read;
  ASSERT_TRUE(ReadBack(ClanScenario::ClanInfoBodyOf(46, kNow), read));
  EXPECT_EQ(read.clan->GetId(), 46);
  EXPECT_TRUE(read.diplomacy->tags.empty());
  ASSERT_EQ(read.members->tags.items.size(), 4u);
  for (const IntrusivePtr<PlayerTag>& member : read.members->tags.items) {
    EXPECT_EQ(member->locationState, PlayerTag::kStateOffline) << member->nick;
    ASSERT_TRUE(member->outfit) << member->nick;
    EXPECT_EQ(member->outfit->time, kNow - 11 * kDay) << member->nick;
  }
  EXPECT_TRUE(ClanScenario::ClanInfoBodyOf(49, kNow).empty());
}

// Goes from bytes to tag and back to bytes. The equal bytes at the end show that reader and writer
// agree, and the single fields checked between show that they agree on the right meaning: an
// armour id of 0x0203 would come out as 0x0302 if its two bytes were swapped.
TEST(ClanScenario, AMemberTagWithItsOutfitIsTheHandWrittenBytes) {
  const Bytes fixture = ReadHexFixture("clan-member-tag.hex");
  const IntrusivePtr<MemoryFile> file = FileOf(fixture);
  PlayerTag tag;
  ASSERT_TRUE(tag.Read(IntrusivePtr<BaseFile>(file.get()), false));
  EXPECT_EQ(file->GetPosition(), file->GetSize());
  ASSERT_TRUE(tag.outfit);
  EXPECT_EQ(tag.outfit->layers[0][12], 13);
  EXPECT_EQ(tag.outfit->equipment[2].armorProtoId, 0x0203);
  EXPECT_EQ(tag.outfit->equipment[2].armorModifications.GetSlot(2), 2);

  testpeer::WireWriter out;
  testpeer::WritePlayerTag(out, tag);
  EXPECT_EQ(out.Get(), fixture);
}

// The flag announces outfit data to the reader. The writer therefore clears it when the tag has no
// outfit, leaving kFlagMale alone; the reader then takes exactly the bytes written and creates no
// outfit.
TEST(ClanScenario, AnOutfitFlagWithoutAnOutfitIsNotWritten) {
  PlayerTag tag;
  tag.nick = "Ab";
  tag.flags = PlayerTag::kFlagOutfit | PlayerTag::kFlagMale;
  testpeer::WireWriter out;
  testpeer::WritePlayerTag(out, tag);
  const IntrusivePtr<MemoryFile> file = FileOf(out.Get());
  PlayerTag read;
  ASSERT_TRUE(read.Read(IntrusivePtr<BaseFile>(file.get()), false));
  EXPECT_EQ(file->GetPosition(), file->GetSize());
  EXPECT_EQ(read.flags, PlayerTag::kFlagMale);
  EXPECT_FALSE(read.outfit);
}

TEST(ClanScenario, TheClanNamesAndTheOwnRelationsAreTheHandWrittenBytes) {
  const Bytes tags = {0x00,                                         // kind: all
                      0x04, 0x00,                                   // four clans
                      0x2D, 0x00, 0x00, 0x03, 0x00, 'O', 'w', 'n',  // 45 "Own"
                      0x2E, 0x00, 0x00, 0x05, 0x00, 'R', 'i', 'v', 'a', 'l', 0x2F,
                      0x00, 0x00, 0x06, 0x00, 'F',  'r', 'i', 'e', 'n', 'd', 0x30,
                      0x00, 0x00, 0x05, 0x00, 'O',  't', 'h', 'e', 'r'};
  EXPECT_EQ(ClanScenario::ClanTagsBody(), tags);
  // Only the relation in state 2 carries a time, eight bytes with the low byte first. The one in
  // state 1 ends after its state byte, so the two records differ in length, 11 bytes against 3.
  const Bytes diplomacy = {0x00,                                            // kind: all
                           0x02, 0x00,                                      // two relations
                           0x2E, 0x00, 0x02,                                // 46 at war
                           0x00, 0xC0, 0x3B, 0x23, 0xFC, 0x35, 0xDA, 0x01,  // since eight days
                           0x2F, 0x00, 0x01,                                // 47 in state 1
                           0x00, 0x00};                                     // no further hostile clans
  EXPECT_EQ(ClanScenario::OwnDiplomacyBody(kNow), diplomacy);

  const IntrusivePtr<MemoryFile> file = FileOf(tags);
  const IntrusivePtr<BaseFile> stream(file.get());
  // The kind byte stands before the block and has to be taken first, or the block would read its
  // clan count one byte too early.
  int8_t kind = -1;
  *stream >> kind;
  ClanTagBlock block;
  ASSERT_TRUE(block.Read(stream));
  EXPECT_EQ(block.GetClanText(47, false), u"Friend");
}

// The bodies checked above are now expected from a live scenario: 119, 121 and 210 close the
// lobby's eight payloads, and each /claninfo line is answered by one 123.
TEST(ClanScenario, TheLobbyIsFollowedByTheClanNamesAndRelationsAndChatAsksForClanInformation) {
  ClanScenario scenario;
  ASSERT_TRUE(scenario.IsListening());
  LobbyClient client(scenario, "Alpha1");
  // Takes the payload that arrives before the enter request, so that the next eight begin with
  // 105.
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  const std::vector<Bytes> lobby = client.Next(8);
  ASSERT_EQ(lobby.size(), 8u);
  EXPECT_EQ(IdOf(lobby[0]), 105);
  EXPECT_EQ(lobby[5], Command(119, ClanScenario::ClanTagsBody()));
  EXPECT_EQ(lobby[6], Command(121, ClanScenario::OwnDiplomacyBody(kNow)));
  EXPECT_EQ(lobby[7], Command(210, ClanScenario::ClanListBody()));

  // Plain chat comes first on purpose: the next two payloads must both be 123, so an answer to
  // "hello" would push them back and fail the comparison.
  client.Raw().Send(ChatRequest(u"hello"));
  client.Raw().Send(ChatRequest(u"/claninfo 45"));
  client.Raw().Send(ChatRequest(u"/claninfo 46"));
  EXPECT_EQ(client.Next(2), (std::vector<Bytes>{Command(123, ClanScenario::ClanInfoBodyOf(45, kNow)),
                                                Command(123, ClanScenario::ClanInfoBodyOf(46, kNow))}));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());

  // An unknown clan and an unreadable number both end as a failure entry; "x45" is reported as
  // clan -1.
  const struct {
    std::u16string line;
    std::string failure;
  } bad[] = {{u"/claninfo 99", "204.claninfo: no clan 99"}, {u"/claninfo x45", "204.claninfo: no clan -1"}};
  for (const auto& c : bad) {
    client.Raw().Send(ChatRequest(c.line));
    // The scenario handles the line after Send has returned, so the list is polled up to
    // kRawLimitMs. The entry is searched for because the list may also hold those of earlier
    // lines.
    ASSERT_TRUE(scenario.Peer().WaitUntil(
        [&] {
          const std::vector<std::string> failures = scenario.CheckFailures();
          return std::find(failures.begin(), failures.end(), c.failure) != failures.end();
        },
        kRawLimitMs))
        << c.failure;
  }
}

// Edits made by chat show up in later information from the same scenario. The four edits are sent
// without waiting, and the single payload taken next must already be the 123, so none of them may
// send a payload of its own to this client.
TEST(ClanScenario, ClanCommandsChangeTheOwnClanBeforeTheNextInformation) {
  ClanScenario scenario;
  ASSERT_TRUE(scenario.IsListening());
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  ASSERT_EQ(client.Next(8).size(), 8u);

  client.Raw().Send(ChatRequest(u"/clanpermission 45 Bravo2 3"));
  client.Raw().Send(ChatRequest(u"/clanslogan 45 \"Stand firm\""));
  client.Raw().Send(ChatRequest(u"/clanjoin 0 Carol3"));
  client.Raw().Send(ChatRequest(u"/clanmessage 45 \"Meet at 8\""));
  client.Raw().Send(ChatRequest(u"/claninfo 45"));
  const std::vector<Bytes> info = client.Next(1);
  ASSERT_EQ(info.size(), 1u);
  ASSERT_EQ(IdOf(info[0]), 123);
  ReadClanInfo read;
  // ReadBack expects the body alone, so the two id bytes are cut off first.
  ASSERT_TRUE(ReadBack(Bytes(info[0].begin() + 2, info[0].end()), read));
  EXPECT_EQ(read.clan->GetDescription(), u"Stand firm");
  // Joining clan 0 means leaving: without Carol3 the eight members become seven.
  ASSERT_EQ(read.members->tags.items.size(), 7u);
  for (const IntrusivePtr<PlayerTag>& tag : read.members->tags.items) {
    EXPECT_NE(tag->nick, "Carol3");
    if (tag->nick == "Bravo2") {
      EXPECT_EQ(tag->clanRole, 3);
    }
  }

  client.Raw().Send(ChatRequest(u"/clandiplomacy 47 3"));
  client.Raw().Send(ChatRequest(u"/claninfo 47"));
  // Unlike the edits above, a changed relation is announced at once by a 121 with just that
  // relation, ahead of the requested 123.
  EXPECT_EQ(client.Next(2), (std::vector<Bytes>{Command(121, ClanScenario::OneDiplomacyBody(47, 3, 0)),
                                                Command(123, ClanScenario::ClanInfoBodyOf(47, kNow))}));
  ReadClanInfo friendly;
  ASSERT_TRUE(ReadBack(ClanScenario::ClanInfoBodyOf(47, kNow), friendly));
  ASSERT_EQ(friendly.members->tags.items.size(), 1u);
  EXPECT_EQ(friendly.members->tags.items[0]->nick, "Erin5");
  EXPECT_EQ(friendly.members->tags.items[0]->clanRole, 7);
  EXPECT_EQ(friendly.members->tags.items[0]->outfit->time, kNow);
  ASSERT_TRUE(friendly.diplomacy->Find(45));
  // Still 1, although the own clan has just set its relation to 47 to 3: the command changes one
  // side only.
  EXPECT_EQ(friendly.diplomacy->Find(45)->state, 1);
  EXPECT_EQ(friendly.diplomacy->Find(48)->state, 2);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());

  // An unknown clan, a state of 9 and a nick outside the clan are each refused, and the entry
  // repeats the whole line as typed.
  const struct {
    std::u16string line;
    std::string failure;
  } bad[] = {{u"/clandiplomacy 99 3", "204.clandiplomacy: /clandiplomacy 99 3"},
             {u"/clandiplomacy 47 9", "204.clandiplomacy: /clandiplomacy 47 9"},
             {u"/clanpermission 45 Zed 3", "204.clanpermission: /clanpermission 45 Zed 3"}};
  for (const auto& c : bad) {
    client.Raw().Send(ChatRequest(c.line));
    ASSERT_TRUE(scenario.Peer().WaitUntil(
        [&] {
          const std::vector<std::string> failures = scenario.CheckFailures();
          return std::find(failures.begin(), failures.end(), c.failure) != failures.end();
        },
        kRawLimitMs))
        << c.failure;
  }
}

// The extra flags go to the leader, who is the first entry; the second member must stay without
// them.
TEST(ClanScenario, AnAdministratorLeaderCarriesTheFlagInTheMemberList) {
  const IntrusivePtr<PlayerTagBlock> members = ClanScenario::OwnMembers(kNow, 0x80);
  EXPECT_EQ(members->tags.items[0]->flags & 0x80, 0x80);
  EXPECT_EQ(members->tags.items[1]->flags & 0x80, 0);
}

}  // namespace
}  // namespace qlx::test::clan_scenario_test
