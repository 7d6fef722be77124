/*
 * Checks that the byte bodies built by the scenario and the record writer are ones the game's own
 * model classes can parse. The tests wrap a body in an in-memory stream, let model objects read
 * it, then compare fields and require the stream to end exactly at its last byte, so a surplus
 * field fails just as a wrong value does. Where several records share a body, they must be read in
 * the order they were written, since each read starts where the previous one stopped. The outpost
 * body is also pinned to bytes written by hand.
 */
#include "tools/testpeer/ClanOutpostScenario.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/BlockpostSettings.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/Tournament.h"
#include "game/model/TournamentStanding.h"
#include "tests/support/MemoryFileOf.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test::clan_outpost_scenario_test {
namespace {

using testpeer::Bytes;
using testpeer::ClanOutpostScenario;
using testpeer::WireWriter;

// A stream over the bytes and whether a read took all of them.
struct OutpostReadBack {
  // Both pointers hold the same file object, so reads made through the stream move the position
  // that AllTaken looks at.
  explicit OutpostReadBack(const Bytes& bytes) : file(FileOf(bytes)), stream(file.get()) {}
  // Both conditions matter: a position short of the size means leftover bytes, while the error
  // flag catches a failed read wherever the position ended up.
  bool AllTaken() const { return !file->HasReadError() && file->GetPosition() == file->GetSize(); }
  // Must stay declared before the stream, because members are initialized in declaration order and
  // the stream is built from this pointer.
  IntrusivePtr<MemoryFile> file;
  IntrusivePtr<BaseFile> stream;
};

TEST(PeerRecordsClanOutpost, OutpostStateIsTheHandWrittenBytesAndReadsBack) {
  // Numbers are little-endian, so 0x2E 0x00 is 46. Lists start with a two-byte count, and a name
  // has a two-byte length and no terminator. With a zero battle time the clan list follows at
  // once, giving 32 bytes in all.
  const Bytes expected = {
      0x05, 0x00,                                                // area 5
      0x2E, 0x00,                                                // owner 46
      0x03, 0x00,                                                // held three times
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,            // no battle
      0x02, 0x00, 0x2D, 0x00, 0x2F, 0x00,                        // clans 45 and 47
      0x00, 0x00,                                                // no helpers of side 0
      0x01, 0x00, 0x06, 0x00, 'A',  'l',  'p',  'h',  'a', '1',  // side 1: "Alpha1"
  };
  EXPECT_EQ(ClanOutpostScenario::OutpostBody(), expected);
  // Reads the hand-written bytes rather than the scenario's output, so the reader is checked on
  // its own even if the comparison above fails.
  OutpostReadBack in(expected);
  BlockpostInfo read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(read.areaId, 5);
  EXPECT_EQ(read.ownerClanId, 46);
  EXPECT_EQ(read.ownerCount, 3);
  EXPECT_EQ(read.battleTime, 0);
  EXPECT_EQ(read.clans, (std::vector<int16_t>{45, 47}));
  EXPECT_TRUE(read.registeredNames[0].empty());
  EXPECT_EQ(read.registeredNames[1], (std::set<std::string>{"Alpha1"}));
  ASSERT_TRUE(read.settings);
  // None of the 32 bytes carry 600, so this value is supplied on the reading side and not by the
  // body.
  EXPECT_EQ(read.settings->time, 600);
}

TEST(PeerRecordsClanOutpost, RunningBattleReadsBackWithBothSides) {
  BlockpostInfo outpost;
  outpost.areaId = 5;
  outpost.ownerClanId = 46;
  outpost.ownerCount = 1;
  outpost.battleTime = 90210;
  outpost.sideClanIds = {46, 47};
  for (const char* nick : {"Kilo1", "Lima2"}) {
    // A new tag is made for each nick, since the list holds pointers and a shared tag would show
    // the last nick twice.
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = nick;
    outpost.sidePlayers[0]->tags.items.push_back(tag);
  }
  WireWriter out;
  testpeer::WriteBlockpostInfo(out, outpost);
  OutpostReadBack in(out.Get());
  BlockpostInfo read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(read.battleTime, 90210);
  EXPECT_EQ(read.sideClanIds, (std::array<uint16_t, 2>{46, 47}));
  ASSERT_EQ(read.sidePlayers[0]->tags.items.size(), 2u);
  EXPECT_EQ(read.sidePlayers[0]->tags.items[1]->nick, "Lima2");
  // Side 1 has a clan, 47, but no players, so an empty player list must survive the round trip as
  // well.
  EXPECT_TRUE(read.sidePlayers[1]->tags.items.empty());
  EXPECT_TRUE(read.clans.empty());
}

TEST(PeerRecordsClanOutpost, ClanRecordsReadBackThroughTheModel) {
  OutpostReadBack clanIn(ClanOutpostScenario::ClanDataBody());
  ClanData clan;
  ASSERT_TRUE(clan.Read(clanIn.stream));
  EXPECT_TRUE(clanIn.AllTaken());
  EXPECT_EQ(clan.id, 45);
  EXPECT_EQ(clan.GetStatistic(ClanData::kBoughtMembers), 1);
  EXPECT_EQ(clan.GetNextMemberCost(), 30000);
  EXPECT_TRUE(clan.features.CanUpgradeAny(1));

  OutpostReadBack tagsIn(ClanOutpostScenario::ClanTagsBody());
  // Starts at a value the body should not hold, so finding 0 later proves the read stored
  // something. This leading field has to be consumed before the block can be parsed.
  int8_t kind = -1;
  *tagsIn.stream >> kind;
  ClanTagBlock tags;
  ASSERT_TRUE(tags.Read(tagsIn.stream));
  EXPECT_TRUE(tagsIn.AllTaken());
  EXPECT_EQ(kind, 0);
  // Asserted rather than expected, because the next line dereferences the result.
  ASSERT_TRUE(tags.Find(47));
  EXPECT_EQ(tags.Find(47)->name, "Friend");
  EXPECT_EQ(tags.tags.size(), 3u);

  OutpostReadBack diplomacyIn(ClanOutpostScenario::DiplomacyBody());
  *diplomacyIn.stream >> kind;
  ClanDiplomacyTagBlock diplomacy;
  ASSERT_TRUE(diplomacy.Read(diplomacyIn.stream));
  // The field sits after the block, so it is read last, and the 9 shows that the expected 0 came
  // from the stream.
  uint16_t hostile = 9;
  *diplomacyIn.stream >> hostile;
  EXPECT_TRUE(diplomacyIn.AllTaken());
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(hostile, 0);
  for (const int16_t clanId : {46, 47}) {
    ASSERT_TRUE(diplomacy.Find(clanId)) << clanId;
    EXPECT_EQ(diplomacy.Find(clanId)->state, 2);
    EXPECT_EQ(diplomacy.Find(clanId)->time, ClanOutpostScenario::kServerNow);
  }
}

TEST(PeerRecordsClanOutpost, ClanInfoOfTheOwnClanReadsBackWithItsMembersAndDiplomacy) {
  // Three records lie back to back here, with no leading kind field as in the tags and diplomacy
  // bodies. The end of the stream can be checked only after the third.
  OutpostReadBack in(ClanOutpostScenario::ClanInfoBody(45));
  ClanData clan;
  ASSERT_TRUE(clan.Read(in.stream));
  PlayerTagBlock members;
  ASSERT_TRUE(members.Read(in.stream));
  ClanDiplomacyTagBlock diplomacy;
  ASSERT_TRUE(diplomacy.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(clan.id, 45);
  EXPECT_EQ(clan.GetStatistic(ClanData::kBoughtMembers), 1);
  ASSERT_EQ(members.tags.items.size(), 2u);
  EXPECT_EQ(members.tags.items[0]->nick, "Alpha1");
  EXPECT_EQ(members.tags.items[1]->nick, "Frank6");
  EXPECT_TRUE(diplomacy.Find(46));
  EXPECT_TRUE(diplomacy.Find(47));

  // The other two clans the page names answer without members; an unknown clan has no answer.
  for (const int16_t other : {46, 47}) {
    OutpostReadBack otherIn(ClanOutpostScenario::ClanInfoBody(other));
    ClanData read;
    ASSERT_TRUE(read.Read(otherIn.stream)) << other;
    EXPECT_EQ(read.id, other);
  }
  // An empty body is how the scenario reports that it has no answer for a clan.
  EXPECT_TRUE(ClanOutpostScenario::ClanInfoBody(9).empty());
}

TEST(PeerRecordsClanOutpost, TournamentReadsBackWithItsStanding) {
  OutpostReadBack in(ClanOutpostScenario::TournamentBody());
  // Set to 1 so that the expected 0 must come from the body, where this field precedes the
  // tournament.
  uint8_t show = 1;
  *in.stream >> show;
  Tournament tournament;
  TournamentStanding standing;
  ASSERT_TRUE(tournament.Read(in.stream));
  ASSERT_TRUE(standing.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(show, 0);
  EXPECT_EQ(tournament.settings.state, 0x0021);
  EXPECT_EQ(tournament.settings.areaId, 1);
  EXPECT_EQ(tournament.settings.levelMin, 20);
  EXPECT_EQ(tournament.settings.levelMax, 30);
  EXPECT_EQ(tournament.settings.prizes[0].money, 5000);
  EXPECT_EQ(tournament.settings.prizes[0].artA, 1);
  EXPECT_EQ(tournament.settings.prizes[0].artC, 3);
  // The second prize stays at zero beside a filled first one, which would show values landing in
  // the wrong slot.
  EXPECT_EQ(tournament.settings.prizes[1].money, 0);
  EXPECT_EQ(tournament.winners.registeredCount, 12);
  EXPECT_EQ(standing.state, 0);
}

}  // namespace
}  // namespace qlx::test::clan_outpost_scenario_test
