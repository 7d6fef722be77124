/*
 * Checks how a battle entry for a player is built and read from a stream. The byte builders
 * assemble an entry from its head, a player record, a byte that tells whether a result follows,
 * and optionally the result with its award counters. The tests then compare the fields and the
 * stream position after Read. Read makes a new Player and swaps it in on success; after a failure
 * the entry still holds its former player and values.
 */
#include "game/model/PlayerItem.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Entry head: flags 4, team 2, colour 3, 30 000 ms left, status 0xFF.
const Bytes kEntryHead = {0x04, 0x02, 0x03, 0x30, 0x75, 0x00, 0x00, 0xFF};

// A player record of 255 bytes: id 42, no abilities, units 1 to 3, flags 0x8000, clan 5 (role 1), nick "nk",
// level 9, everything else empty or 0, no tail.
Bytes EntryPlayerBytes() {
  // The parts add up to 53 + 64 + 12 + 52 + 37 + 36 + 1 = 255 bytes. The tests count on that size,
  // so a change here also moves the expected positions 264 and 340.
  Bytes bytes = {0x2A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // id
                 0x00, 0x00,                                      // abilities
                 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // unit ids
                 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
                 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
                 0x00, 0x80, 0x00, 0x00, 0x05, 0x00, 0x01,        // flags, area, clan, role
                 0x02, 0x00, 0x6E, 0x6B, 0x09, 0x00,              // nick "nk", level 9
                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};             // status, affiliate, ref
  bytes.insert(bytes.end(), 64, 0x00);                            // times
  bytes.insert(bytes.end(), 12, 0x00);                            // counters
  bytes.insert(bytes.end(), 52, 0x00);                            // statistics
  bytes.insert(bytes.end(), 37, 0x00);                            // award counters, no flags
  bytes.insert(bytes.end(), 36, 0x00);                            // address log
  bytes.push_back(0x00);                                          // no tail
  return bytes;
}

// Summary: 3 units killed, experience 500, outcome 1, money 20; the rest 0 (39 bytes).
const Bytes kEntrySummary = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0x00, 0x01, 0x00, 0xF4, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00};

// Without a result the entry has 8 + 255 + 1 = 264 bytes; with one, 39 summary bytes and 37 award
// bytes follow, 340 in all.
Bytes EntryBytes(bool withResult) {
  Bytes bytes = kEntryHead;
  const Bytes player = EntryPlayerBytes();
  bytes.insert(bytes.end(), player.begin(), player.end());
  bytes.push_back(withResult ? 0x01 : 0x00);
  if (withResult) {
    bytes.insert(bytes.end(), kEntrySummary.begin(), kEntrySummary.end());
    Bytes awards(36, 0x00);
    // The 18 counters take two bytes each, low byte first, so counter 2 starts at offset 4.
    awards[4] = 0x07;  // counter 2 is 7
    awards.push_back(0x00);
    bytes.insert(bytes.end(), awards.begin(), awards.end());
  }
  return bytes;
}

// Several members start at something other than 0, such as capturedFlags at -1, flagsNeeded at 12,
// both factors at 1 and battleValueB at 3000, so zeroing the object is no substitute for its
// constructor.
TEST(PlayerItem, WorkingValuesAfterConstruction) {
  auto record = MakeIntrusive<Player>();
  const PlayerItem item(record);
  EXPECT_EQ(item.player, record);
  EXPECT_EQ(item.battleFlags, 0);
  EXPECT_EQ(item.team, 0);
  EXPECT_EQ(item.colour, 0);
  EXPECT_EQ(item.timeLeft, 0);
  EXPECT_EQ(item.status, 0);
  EXPECT_EQ(item.clanFeatures, ClanFeatures());
  EXPECT_EQ(item.result.experience, 0);
  EXPECT_EQ(item.result.outcome, 0);
  EXPECT_TRUE(item.notes.empty());
  EXPECT_EQ(item.awards.counters, (std::array<uint16_t, 18>{}));
  EXPECT_EQ(item.capturedFlags, -1);
  EXPECT_EQ(item.flagsNeeded, 12);
  EXPECT_EQ(item.battleByte, 0);
  EXPECT_EQ(item.mapMark, (CellPoint{-1, -1}));
  EXPECT_EQ(item.battleFactorA, 1.0f);
  EXPECT_EQ(item.battleFactorB, 1.0f);
  EXPECT_EQ(item.battleValueA, 0);
  EXPECT_EQ(item.battleValueB, 3000);
  EXPECT_EQ(item.battleValueC, 0);
  // A null player is a valid start, which the read tests below rely on.
  EXPECT_FALSE(PlayerItem(nullptr).player);
}

TEST(PlayerItem, AnEntryWithoutAResultIsEightBytesThePlayerAndOneByte) {
  Bytes bytes = EntryBytes(false);
  ASSERT_EQ(bytes.size(), 8u + 255u + 1u);
  bytes.push_back(0xEE);
  auto file = StreamOf(bytes);
  PlayerItem item(nullptr);
  // Seeded with a value the stream does not hold, so that a Read which resets the result would
  // show.
  item.result.experience = 77;
  ASSERT_TRUE(item.Read(file));
  EXPECT_EQ(file->GetPosition(), 264);
  EXPECT_EQ(item.battleFlags, 4);
  EXPECT_EQ(item.team, 2);
  EXPECT_EQ(item.colour, 3);
  EXPECT_EQ(item.timeLeft, 30000);
  // The status byte 0xFF is signed and comes out as -1, not 255.
  EXPECT_EQ(item.status, -1);
  ASSERT_TRUE(item.player);
  EXPECT_EQ(item.player->id, 42);
  EXPECT_EQ(item.player->nick, "nk");
  EXPECT_EQ(item.player->level, 9);
  EXPECT_EQ(item.player->clanId, 5);
  EXPECT_EQ(item.player->unitIds, (std::array<int64_t, 3>{1, 2, 3}));
  // Without a result part the result stays.
  EXPECT_EQ(item.result.experience, 77);
}

TEST(PlayerItem, AResultAddsThirtyNineBytesAndTheAwardCounters) {
  Bytes bytes = EntryBytes(true);
  ASSERT_EQ(bytes.size(), 264u + 39u + 37u);
  bytes.push_back(0xEE);
  auto file = StreamOf(bytes);
  PlayerItem item(nullptr);
  ASSERT_TRUE(item.Read(file));
  EXPECT_EQ(file->GetPosition(), 340);
  EXPECT_EQ(item.result.unitsKilled, 3);
  EXPECT_EQ(item.result.outcome, 1);
  EXPECT_EQ(item.result.experience, 500);
  EXPECT_EQ(item.result.money, 20);
  EXPECT_EQ(item.awards.counters[2], 7);
}

TEST(PlayerItem, EveryReadMakesANewPlayer) {
  auto record = MakeIntrusive<Player>();
  record->nick = "old";
  PlayerItem item(record);
  ASSERT_TRUE(item.Read(StreamOf(EntryBytes(false))));
  // Holding a reference keeps the first player alive during the second read. Otherwise its memory
  // could be reused for the new player, and the two pointers could compare equal.
  const IntrusivePtr<Player> first = item.player;
  EXPECT_NE(first, record);
  // Read must not write into the player it was given, because others may share that record.
  EXPECT_EQ(record->nick, "old");
  ASSERT_TRUE(item.Read(StreamOf(EntryBytes(false))));
  EXPECT_NE(item.player, first);
  EXPECT_EQ(item.player->nick, "nk");
}

// From 264 bytes on, the head and the player are complete and just the result part is cut. The old
// player must survive even then, so nothing may be taken over before the last byte has been read.
TEST(PlayerItem, ShorterPrefixesFailAndKeepTheEntry) {
  const Bytes bytes = EntryBytes(true);
  for (size_t length = 0; length < bytes.size(); ++length) {
    auto record = MakeIntrusive<Player>();
    PlayerItem item(record);
    item.team = 9;
    item.result.money = 5;
    item.awards.counters[0] = 6;
    auto file = StreamOf(Bytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length)));
    EXPECT_FALSE(item.Read(file)) << length;
    EXPECT_EQ(item.player, record) << length;
    EXPECT_EQ(item.team, 9) << length;
    EXPECT_EQ(item.result.money, 5) << length;
    EXPECT_EQ(item.awards.counters[0], 6) << length;
    // A failed read may have used up bytes, but the position must not pass the end of the data.
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

}  // namespace
}  // namespace qlx::test
