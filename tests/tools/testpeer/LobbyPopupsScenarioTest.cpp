/*
 * Checks the canned bodies behind the prize and tournament popups from two sides: the builder's
 * output must equal bytes written out by hand, and those same bytes must read back through the
 * game's model classes. The readers are fed the hand-written bytes, not the builder's output, so
 * the two checks stay independent. A change of the wire layout therefore has to reach the bytes
 * here, the builder and the reader together. No connection is opened.
 */
#include "tools/testpeer/LobbyPopupsScenario.h"

#include <gtest/gtest.h>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/PlayerTag.h"
#include "game/model/PrizeNotify.h"
#include "game/model/Tournament.h"
#include "game/model/TournamentStanding.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::test::lobby_popups_scenario_test {
namespace {

using testpeer::Bytes;
using testpeer::LobbyPopupsScenario;

TEST(LobbyPopupsScenario, PrizeBodiesAreTheHandWrittenBytesAndReadBack) {
  // Numbers are little-endian: 88 13 at offset 22 is 0x1388, the 5000 expected as money below.
  const Bytes money = {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x88, 0x13, 0x00, 0x00, 0x00, 0x00};
  // The 03 at offset 2 reads back as awardId 3 and the 02 at offset 6 as awardLevel 2.
  const Bytes award = {0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(LobbyPopupsScenario::MoneyPrizeBody(), money);
  EXPECT_EQ(LobbyPopupsScenario::AwardPrizeBody(), award);

  const struct {
    Bytes body;
    int32_t source;
    int32_t awardId;
    int32_t awardLevel;
    int32_t money;
  } cases[] = {{money, 2, 0, 0, 5000}, {award, 0, 3, 2, 0}};
  for (const auto& c : cases) {
    const IntrusivePtr<MemoryFile> file = FileOf(c.body);
    PrizeNotify read(-1, 0, 0);
    // The temporary pointer refers to the same file object, so the reader moves the position
    // checked next; position equal to size means no byte was left over.
    ASSERT_TRUE(read.Read(IntrusivePtr<BaseFile>(file.get())));
    EXPECT_EQ(file->GetPosition(), file->GetSize());
    EXPECT_EQ(read.source, c.source);
    EXPECT_EQ(read.awardId, c.awardId);
    EXPECT_EQ(read.awardLevel, c.awardLevel);
    // Both bodies hold FF FF at offset 18, which is -1 as a signed 16-bit number.
    EXPECT_EQ(read.abilityKind, -1);
    EXPECT_EQ(read.money, c.money);
  }
}

TEST(LobbyPopupsScenario, TournamentBodyIsTheHandWrittenBytesAndReadsBack) {
  const Bytes expected = {
      0x00,                                                  // show flag
      0x00,                                                  // mode: settings and winners
      0xF5, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // id 501
      0x01, 0x00,                                            // state: open
      0x01, 0x00,                                            // area 1
      0x0A, 0x0F, 0x18,                                      // levels 10-15, 24 hours
      0x00, 0x60, 0x4A, 0x24, 0x1E, 0x8E, 0xDD, 0x01,        // 17/12/2026 12:00:00
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,  // prize 1: money, A, B, C, no holder
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,  // prize 2
      0x00, 0x00,                                            // no placed players
      0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,  // counts, round -1
      0x03, 0x00,                                            // standing: joined, round 0
      0x00,                                                  // no times chosen
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // battle time
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // empty opponent: nick, level, rank, clan, flags
  };
  EXPECT_EQ(LobbyPopupsScenario::TournamentBody(), expected);

  const IntrusivePtr<MemoryFile> file = FileOf(expected);
  const IntrusivePtr<BaseFile> stream(file.get());
  // Starts at 1, so the 0 expected below must have come from the stream.
  uint8_t show = 1;
  *stream >> show;
  Tournament tournament;
  TournamentStanding standing;
  // Flag, tournament and standing follow each other without offsets, so the reads on the shared
  // stream must keep this order.
  ASSERT_TRUE(tournament.Read(stream));
  ASSERT_TRUE(standing.Read(stream));
  EXPECT_EQ(file->GetPosition(), file->GetSize());
  EXPECT_EQ(show, 0);
  EXPECT_EQ(tournament.settings.state, 0x0001);
  EXPECT_EQ(tournament.settings.startTime, LobbyPopupsScenario::kTournamentStart);
  EXPECT_EQ(standing.state, 3);
  EXPECT_EQ(standing.timeMask, 0);
}

}  // namespace
}  // namespace qlx::test::lobby_popups_scenario_test
