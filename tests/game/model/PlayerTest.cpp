/*
 * Checks how a player record is decoded from little-endian bytes, how its setters treat the dirty
 * mark, and how levels, rank stages, penalties and reward points are worked out. Two hand-written
 * records feed the reading tests, one with the optional parts left out and one with them filled
 * in; both end in a sentinel byte, so reading too far shows in the stream position. The level and
 * reward tests write into the shared GameSettings instance, so they prepare the values they depend
 * on. Time stamps come from a fake clock, and rejected calls are counted through a recording log.
 */
#include "game/model/Player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/GameSettings.h"
#include "game/model/PlayerTables.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/FakeClock.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The smallest record: no abilities, empty texts, no award flags, no tail; then a sentinel.
const Bytes kMinimalPlayer = {
    // id 0x0102030405060708
    0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
    // no abilities
    0x00, 0x00,
    // unit ids 11, 12, 13
    0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0D,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // flags 0x8008, area 3, clan 0, role 0
    0x08, 0x80, 0x03, 0x00, 0x00, 0x00, 0x00,
    // nick "", level 7, status "", affiliate "", ref ""
    0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // times 1 to 8
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // counters 21 to 26
    0x15, 0x00, 0x16, 0x00, 0x17, 0x00, 0x18, 0x00, 0x19, 0x00, 0x1A, 0x00,
    // statistics 100, 101, ... 112
    0x64, 0x00, 0x00, 0x00, 0x65, 0x00, 0x00, 0x00, 0x66, 0x00, 0x00, 0x00, 0x67, 0x00, 0x00, 0x00, 0x68,
    0x00, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00, 0x6A, 0x00, 0x00, 0x00, 0x6B, 0x00, 0x00, 0x00, 0x6C, 0x00,
    0x00, 0x00, 0x6D, 0x00, 0x00, 0x00, 0x6E, 0x00, 0x00, 0x00, 0x6F, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00,
    0x00,
    // award counters: counter 7 is 5; no flags
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00,
    // address log: 127.0.0.1 at 900, then two empty entries
    0x7F, 0x00, 0x00, 0x01, 0x84, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00,
    // no tail
    0x00, 0xEE};

// The optional content makes this record 54 bytes longer than the minimal one: 6 for abilities, 4
// for the nick, 14 for the status, 3 and 1 for affiliate and ref, 18 award flags and 8 for the
// tail. With 253 bytes there, the record proper ends at 307. The status length counts 16-bit
// characters, so its 7 stands for 14 bytes.
const Bytes kFullPlayer = {
    // id 77
    0x4D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // abilities: kind 2 amount 5, kind 7 amount 3
    0x02, 0x00, 0x02, 0x05, 0x00, 0x07, 0x03, 0x00,
    // unit ids 501, 502, 503
    0xF5, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF6, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // flags 0x0048, area 12, clan 300, role 7
    0x48, 0x00, 0x0C, 0x00, 0x2C, 0x01, 0x07,
    // nick "Crow", level 23
    0x04, 0x00, 0x43, 0x72, 0x6F, 0x77, 0x17, 0x00,
    // status "\u00C7a va \u2713" (7 characters)
    0x07, 0x00, 0xC7, 0x00, 0x61, 0x00, 0x20, 0x00, 0x76, 0x00, 0x61, 0x00, 0x20, 0x00, 0x13, 0x27,
    // affiliate "af1", ref "r"
    0x03, 0x00, 0x61, 0x66, 0x31, 0x01, 0x00, 0x72,
    // times: banned forever, then 2 to 8
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // counters 1 to 6
    0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x00,
    // statistics: experience 5000, then -1, 2, ... 12
    0x88, 0x13, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04,
    0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x08, 0x00,
    0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00,
    0x00,
    // award counters 1 to 18, flags present, flags 0 and 1 alternating
    0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08, 0x00, 0x09,
    0x00, 0x0A, 0x00, 0x0B, 0x00, 0x0C, 0x00, 0x0D, 0x00, 0x0E, 0x00, 0x0F, 0x00, 0x10, 0x00, 0x11, 0x00,
    0x12, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x01,
    // address log: 10.0.0.1 at 1, 10.0.0.2 at 2, 10.0.0.3 at 3
    0x0A, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x02, 0x02,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00,
    // tail present: 0x1122334455667788
    0x01, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0xEE};

// Drops the trailing 0xEE and leaves exactly the record. The input must not be empty, because
// end() - 1 is undefined for an empty vector.
Bytes WithoutSentinel(const Bytes& bytes) { return Bytes(bytes.begin(), bytes.end() - 1); }

TEST(Player, ReadsTheMinimalRecordFieldByField) {
  // Pins the fixture first: 253 record bytes and the sentinel. A slip in the byte table then stops
  // the test here instead of surfacing as a puzzling field mismatch.
  ASSERT_EQ(kMinimalPlayer.size(), 254u);
  auto file = StreamOf(kMinimalPlayer);
  // Tail 42 and nick "old" separate what Read overwrites from what it leaves alone: the empty nick
  // in the stream has to replace "old", while 42 has to survive because the tail marker is 0.
  auto player = MakeIntrusive<Player>(42, "old", false);
  ASSERT_TRUE(player->Read(file));
  EXPECT_EQ(file->GetPosition(), 253);
  EXPECT_EQ(player->id, 0x0102030405060708);
  EXPECT_TRUE(player->abilities.GetAmounts().empty());
  EXPECT_EQ(player->unitIds, (std::array<int64_t, 3>{11, 12, 13}));
  // The flags have to come back unsigned; as a signed 16-bit value 0x8008 would compare as -32760.
  EXPECT_EQ(player->flags, 0x8008);
  EXPECT_EQ(player->area, 3);
  EXPECT_EQ(player->clanId, 0);
  EXPECT_EQ(player->clanRole, 0);
  EXPECT_EQ(player->nick, "");
  EXPECT_EQ(player->level, 7);
  EXPECT_EQ(player->statusText, u"");
  EXPECT_EQ(player->affiliate, "");
  EXPECT_EQ(player->ref, "");
  EXPECT_EQ(player->times, (std::array<int64_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(player->counters, (std::array<int16_t, 6>{21, 22, 23, 24, 25, 26}));
  EXPECT_EQ(player->statistics,
            (std::array<int32_t, 13>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}));
  // The neighbouring counter is checked as well, so a table read one entry off cannot pass.
  EXPECT_EQ(player->awards.counters[7], 5);
  EXPECT_EQ(player->awards.counters[6], 0);
  EXPECT_EQ(player->addressLog.GetDottedAddress(0), "127.0.0.1");
  EXPECT_EQ(player->addressLog.entries[0].time, 900);
  EXPECT_EQ(player->tail, 42) << "without the tail part the old tail stays";
  // Decoding does not count as an edit: a player that was not dirty before Read is not dirty after
  // it.
  EXPECT_FALSE(player->dirty);
}

TEST(Player, ReadsTheFullRecord) {
  auto file = StreamOf(kFullPlayer);
  Player player;
  ASSERT_TRUE(player.Read(file));
  EXPECT_EQ(file->GetPosition(), 307);
  EXPECT_EQ(player.id, 77);
  EXPECT_EQ(player.abilities.GetAmounts(), (std::map<int32_t, int16_t>{{2, 5}, {7, 3}}));
  EXPECT_EQ(player.unitIds, (std::array<int64_t, 3>{501, 502, 503}));
  EXPECT_EQ(player.flags, 0x0048);
  EXPECT_EQ(player.area, 12);
  EXPECT_EQ(player.clanId, 300);
  EXPECT_EQ(player.clanRole, 7);
  EXPECT_EQ(player.GetNick(), "Crow");
  EXPECT_EQ(player.level, 23) << "the level is taken as sent, not from the experience";
  EXPECT_EQ(player.statusText, u"\u00C7a va \u2713");
  EXPECT_EQ(player.affiliate, "af1");
  EXPECT_EQ(player.ref, "r");
  // Eight 0xFF bytes decode to -1 in a signed 64-bit time, which is how the first entry holds a
  // ban without end.
  EXPECT_EQ(player.times, (std::array<int64_t, 8>{-1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(player.counters, (std::array<int16_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(player.statistics, (std::array<int32_t, 13>{5000, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(player.awards.counters[0], 1);
  EXPECT_EQ(player.awards.counters[17], 18);
  // The byte ahead of the flags only says that they are present. If it were taken for the first
  // flag, flags[0] would be 1 instead of 0.
  EXPECT_EQ(player.awards.flags[0], 0);
  EXPECT_EQ(player.awards.flags[17], 1);
  EXPECT_EQ(player.addressLog.GetDottedAddress(2), "10.0.0.3");
  EXPECT_EQ(player.addressLog.entries[2].time, 3);
  EXPECT_EQ(player.tail, 0x1122334455667788);
}

// Away, country and the attack values have no bytes in the record, so Read must neither reset nor
// overwrite them. The same holds for the dirty mark.
TEST(Player, ReadingKeepsTheFieldsOutsideTheStream) {
  Player player;
  player.SetAway(1);
  player.SetCountry(5);
  player.attackValue1 = 3;
  player.attackValue2 = -4;
  player.attackTime = 123456;
  // The mark has to be set before the read, so that the last check shows Read leaving it in place.
  // The minimal record test covers the opposite start, where it stays false.
  ASSERT_TRUE(player.dirty);
  ASSERT_TRUE(player.Read(StreamOf(kFullPlayer)));
  EXPECT_EQ(player.away, 1);
  EXPECT_EQ(player.country, 5);
  EXPECT_EQ(player.attackValue1, 3);
  EXPECT_EQ(player.attackValue2, -4);
  EXPECT_EQ(player.attackTime, 123456);
  EXPECT_TRUE(player.dirty);
}

// Read is all or nothing. Each cut of both fixtures, from zero bytes to one byte short, is read
// into a player that already holds the full record, and nothing parsed before the cut may reach
// its fields. With 8 bytes of the minimal record the new id is complete, yet own.id has to stay
// 77.
TEST(Player, ShorterPrefixesFailAndKeepTheOwnRecord) {
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  for (const Bytes* fixture : {&kMinimalPlayer, &kFullPlayer}) {
    const Bytes record = WithoutSentinel(*fixture);
    for (size_t length = 0; length < record.size(); ++length) {
      SCOPED_TRACE(length);
      Player own;
      ASSERT_TRUE(own.Read(StreamOf(kFullPlayer)));
      own.SetAway(2);
      auto file = StreamOf(Bytes(record.begin(), record.begin() + static_cast<ptrdiff_t>(length)));
      EXPECT_FALSE(own.Read(file));
      // Only the upper bound is fixed: the reader may stop ahead of a field that is partly there,
      // but must not report a position past the bytes it was given.
      EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
      EXPECT_EQ(own.id, 77);
      EXPECT_EQ(own.nick, "Crow");
      EXPECT_EQ(own.statusText, u"\u00C7a va \u2713");
      EXPECT_EQ(own.abilities.GetAmounts().size(), 2u);
      EXPECT_EQ(own.statistics[0], 5000);
      EXPECT_EQ(own.awards.counters[0], 1);
      EXPECT_EQ(own.addressLog.entries[0].time, 1);
      EXPECT_EQ(own.tail, 0x1122334455667788);
      EXPECT_EQ(own.away, 2);
    }
  }
  // One line per failure, from the record or the nested record that ran short.
  EXPECT_EQ(log->CountLinesWith("Read: truncated record"), 253u + 307u);
  // The total above also accepts lines from nested records; this check demands that at least one
  // cut is reported by Player::Read itself.
  EXPECT_GE(log->CountLines("Player::Read: truncated record"), 1u);
}

// The bytes are complete here, but the error is set before the first read. Read therefore has to
// respect the state of the stream and not just its length, leaving both the position and the id at
// 0.
TEST(Player, AFailedStreamReadsNothing) {
  auto file = StreamOf(kMinimalPlayer);
  file->SetReadError();
  Player player;
  EXPECT_FALSE(player.Read(file));
  EXPECT_EQ(file->GetPosition(), 0);
  EXPECT_EQ(player.id, 0);
}

// The stamp is the clock's file time shifted by its offset: 3600 seconds are 36000000000 units of
// 100 ns, which turns 131739658081230000 into 131739694081230000. Only time 5 receives it. The
// first argument lands in the tail, and the third decides whether bit 0x8000 is set.
TEST(Player, ConstructorStampsLocalNowAndTheMaleBit) {
  auto clock = InstallFakeClock();
  clock->SetFileTime(131739658081230000ull, 3600);
  const Player male(5, "dusk", true);
  EXPECT_EQ(male.tail, 5);
  EXPECT_EQ(male.nick, "dusk");
  EXPECT_EQ(male.flags, 0x8000);
  EXPECT_EQ(male.times, (std::array<int64_t, 8>{0, 0, 0, 0, 0, 131739694081230000, 0, 0}));
  EXPECT_EQ(male.level, 1);
  EXPECT_FALSE(male.dirty);
  const Player female(0, "x", false);
  EXPECT_EQ(female.flags, 0);
  EXPECT_EQ(female.times[5], 131739694081230000);
}

// Base 100, factor 1: level 2 at 100, 3 at 300, 4 at 600.
class PlayerExperience : public testing::Test {
 protected:
  // The curve lives in the shared settings, so it is set again before each test of this fixture
  // instead of relying on what ran earlier.
  void SetUp() override {
    GameSettings::Instance().e_base = 100;
    GameSettings::Instance().e_factor = 1.0f;
  }
};

// The cases sit on both sides of a threshold: 299 points still mean level 2, and one more gives
// level 3. A negative amount leaves the experience at 0. Two billion points end at level 50, while
// the experience itself is stored whole.
TEST_F(PlayerExperience, LevelsFollowTheCurve) {
  const struct {
    int32_t start;
    int32_t amount;
    bool changed;
    int16_t level;
    int32_t experience;
  } cases[] = {
      {0, 0, false, 1, 0},       {0, -5, false, 1, 0},
      {0, 99, false, 1, 99},     {0, 100, true, 2, 100},
      {100, 199, false, 2, 299}, {299, 1, true, 3, 300},
      {0, 600, true, 4, 600},    {0, 2000000000, true, 50, 2000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    Player player;
    player.statistics[0] = c.start;
    // The level is seeded to fit the starting experience, so the returned flag reflects only the
    // points being added. For a start of 100 that is level 2, and 199 more points change nothing.
    player.level = c.start >= 300 ? 3 : (c.start >= 100 ? 2 : 1);
    EXPECT_EQ(player.AddExperience(c.amount), c.changed);
    EXPECT_EQ(player.level, c.level);
    EXPECT_EQ(player.statistics[0], c.experience);
    // Points that do not raise the level still mark the player dirty, as with 99 from 0; an amount
    // of 0 or -5 does not.
    EXPECT_EQ(player.dirty, c.amount > 0);
  }
}

// Wins, losses and quits are statistics 5, 6 and 7. The stage is the highest row reached in turn
// by decided games and win ratio, less the quit penalty, so it can drop below zero: 0 wins in 300
// games reach row 1, and 150 quits take off 7, which gives -6. Quits are not part of the game
// count.
TEST(Player, RankStageWithQuitPenalty) {
  const struct {
    int32_t won;
    int32_t lost;
    int32_t quits;
    int8_t stage;
  } cases[] = {
      {0, 0, 50, 0},                         // no decided games: stage 0 whatever the quits
      {10, 10, 0, 1},                        // 20 games reach row 1 and stop at row 2
      {10, 10, 6, 0},                        // penalty 1: 6 / 100 = 0.06
      {10, 10, 5, 1},                        // 5 quits never count
      {20, 40, 0, 2},                        // 20 / 60 in float32 reaches 0.33333334; in double it would not
      {19, 41, 0, 1},    {0, 300, 150, -6},  // penalty 7 (q = 0.5) from stage 1
      {60, 40, 0, 4},                        // 100 games at 0.6
      {10000, 0, 0, 19},                     // every row
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.won << "/" << c.lost << "/" << c.quits);
    Player player;
    player.statistics[5] = c.won;
    player.statistics[6] = c.lost;
    player.statistics[7] = c.quits;
    EXPECT_EQ(player.GetRankStage(), c.stage);
  }
}

// The penalty grows with quits measured against losses. Few losses are raised to 100 for the
// division, as the 6 / 100 among the rank cases shows for 10 losses, so 99 quits against 10 losses
// count as 0.99 and reach the last row. Exactly zero losses give no penalty, whereas -3 still
// gives 1. A ratio equal to a row's limit counts: 30 of 100 gives 5, 29 of 100 gives 4.
TEST(Player, QuitPenalty) {
  const struct {
    int32_t quits;
    int32_t lost;
    int8_t penalty;
  } cases[] = {
      {5, 100, 0},  {6, 0, 0},   {6, 100, 1},  {10, 50, 2},  {150, 300, 7},
      {70, 100, 9}, {99, 10, 9}, {30, 100, 5}, {29, 100, 4}, {6, -3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.quits << "/" << c.lost);
    Player player;
    player.statistics[6] = c.lost;
    player.statistics[7] = c.quits;
    EXPECT_EQ(player.GetQuitPenalty(), c.penalty);
  }
}

// Award counter 7 and the role survive only when the player stays in the same real clan. Time 6 is
// stamped whenever the clan id changes, leaving a clan included. The player becomes dirty in all
// five cases, even when the id stays the same. The clock offset is 0, so the stamp equals the raw
// file time.
TEST(Player, ClanChanges) {
  auto clock = InstallFakeClock();
  clock->SetFileTime(131739658081230000ull, 0);
  const struct {
    int16_t oldClan;
    int16_t newClan;
    uint16_t devoted;  // award counter 7 afterwards
    int8_t role;
    int64_t stamp;  // time 6 afterwards
  } cases[] = {
      {0, 0, 0, 0, 0},  // no clan to no clan: cleared, not stamped
      {0, 12, 0, 0, 131739658081230000},
      {12, 12, 9, 4, 0},  // the same clan keeps the award and the role
      {12, 30, 0, 0, 131739658081230000},
      {12, 0, 0, 0, 131739658081230000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.oldClan << " -> " << c.newClan);
    // Role 4 and award 9 are planted even where there is no clan, so the 0 to 0 case shows them
    // being cleared and not merely absent.
    Player player;
    player.clanId = c.oldClan;
    player.clanRole = 4;
    player.awards.counters[7] = 9;
    player.SetClanId(c.newClan);
    EXPECT_EQ(player.clanId, c.newClan);
    EXPECT_EQ(player.awards.counters[7], c.devoted);
    EXPECT_EQ(player.clanRole, c.role);
    EXPECT_EQ(player.times[6], c.stamp);
    EXPECT_TRUE(player.dirty);
  }
}

// A role can be held only together with a clan. Without one, asking for role 3 stores 0 and still
// marks the player dirty, although the stored value did not move. Inside a clan, only a different
// role does so.
TEST(Player, ClanRoleNeedsAClan) {
  const struct {
    int16_t clan;
    int8_t oldRole;
    int8_t role;
    int8_t stored;
    bool dirty;
  } cases[] = {
      {0, 0, 3, 0, true},  // no clan: stays 0 but dirty
      {5, 0, 3, 3, true},
      {5, 3, 3, 3, false},
      {5, 7, 0, 0, true},
  };
  for (const auto& c : cases) {
    Player player;
    // Clan and role are written straight into the fields, because SetClanId would already mark the
    // player dirty and clear the role.
    player.clanId = c.clan;
    player.clanRole = c.oldRole;
    player.SetClanRole(c.role);
    EXPECT_EQ(player.clanRole, c.stored);
    EXPECT_EQ(player.dirty, c.dirty);
  }
}

// The rule in the name has exceptions: the flag and area setters mark the player dirty even when
// the value stays the same. The other setters compare first, and the delta methods ignore a delta
// of 0. Taking 1 from an ability the player does not have still counts as a change.
TEST(Player, SettersMarkDirtyOnlyOnChange) {
  const struct {
    const char* name;
    void (*change)(Player&);
    bool dirty;
  } cases[] = {
      {"flags, same value", [](Player& p) { p.SetFlags(p.flags); }, true},
      {"add no flag", [](Player& p) { p.AddFlags(0); }, true},
      {"clear no flag", [](Player& p) { p.ClearFlags(0); }, true},
      {"area, same value", [](Player& p) { p.SetArea(0); }, true},
      {"stat delta 0", [](Player& p) { p.AddStat(3, 0); }, false},
      {"stat delta 1", [](Player& p) { p.AddStat(3, 1); }, true},
      {"ability delta 0", [](Player& p) { p.AddAbility(2, 0); }, false},
      {"ability delta -1 of a missing kind", [](Player& p) { p.AddAbility(2, -1); }, true},
      {"same status text", [](Player& p) { p.SetStatusText(u""); }, false},
      {"new status text", [](Player& p) { p.SetStatusText(u"hi"); }, true},
      {"same counter", [](Player& p) { p.SetCounter(2, 0); }, false},
      {"new counter", [](Player& p) { p.SetCounter(2, 4); }, true},
      {"same time", [](Player& p) { p.SetTime(7, 0); }, false},
      {"new time", [](Player& p) { p.SetTime(7, 4); }, true},
      {"same away", [](Player& p) { p.SetAway(0); }, false},
      {"new away", [](Player& p) { p.SetAway(1); }, true},
      {"same country", [](Player& p) { p.SetCountry(0); }, false},
      {"new country", [](Player& p) { p.SetCountry(9); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player per case starts with zeros and an empty status text, which is why 0 and u""
    // serve as the unchanged values.
    Player player;
    c.change(player);
    EXPECT_EQ(player.dirty, c.dirty);
  }
  Player player;
  // The flags go from 0x0100 to 0x0111 when 0x0011 is added, and clearing 0x0101 leaves 0x0010.
  player.SetFlags(0x0100);
  player.AddFlags(0x0011);
  player.ClearFlags(0x0101);
  EXPECT_EQ(player.flags, 0x0010);
  player.AddAbility(4, 3);
  // 3 - 5 stops at 0 instead of going negative, and the kind keeps its entry in the map; at()
  // would throw if it had been removed.
  player.AddAbility(4, -5);
  EXPECT_EQ(player.abilities.GetAmounts().at(4), 0);
}

// Each index setter is tried with -1 and with the first index past its table: 13 statistics, 6
// counters, 8 times. A rejected call must leave the table and the dirty mark alone and write one
// log line, hence two lines per method.
TEST(Player, IndicesOutsideTheTablesChangeNothing) {
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  Player player;
  const Player before = player;
  player.AddStat(13, 5);
  player.AddStat(-1, 5);
  player.SetCounter(6, 5);
  player.SetCounter(-1, 5);
  player.SetTime(8, 5);
  player.SetTime(-1, 5);
  EXPECT_EQ(player.statistics, before.statistics);
  EXPECT_EQ(player.counters, before.counters);
  EXPECT_EQ(player.times, before.times);
  EXPECT_FALSE(player.dirty);
  EXPECT_EQ(log->CountLinesWith("Player::AddStat: bad index"), 2u);
  EXPECT_EQ(log->CountLinesWith("Player::SetCounter: bad index"), 2u);
  EXPECT_EQ(log->CountLinesWith("Player::SetTime: bad index"), 2u);
}

// The sum wraps modulo 2^32: 2147483647 + 2 becomes -2147483647, and one below the minimum becomes
// the maximum. Signed overflow is undefined in C++, so AddStat must not do this with a plain
// int32_t addition.
TEST(Player, AddStatWrapsAt32Bits) {
  Player player;
  player.statistics[4] = std::numeric_limits<int32_t>::max();
  player.AddStat(4, 2);
  EXPECT_EQ(player.statistics[4], -2147483647);
  player.statistics[4] = std::numeric_limits<int32_t>::min();
  player.AddStat(4, -1);
  EXPECT_EQ(player.statistics[4], 2147483647);
}

TEST(Player, MoneyAndUnitSlots) {
  Player player;
  player.statistics[9] = 250;
  player.statistics[10] = 7;
  // Kind 1 selects statistic 9 and kind 2 selects statistic 10. Any other kind tried here,
  // negative ones included, yields the sum 250 + 7.
  const struct {
    int32_t kind;
    int32_t money;
  } cases[] = {{1, 250}, {2, 7}, {0, 257}, {3, 257}, {-1, 257}};
  for (const auto& c : cases) EXPECT_EQ(player.GetMoney(c.kind), c.money) << c.kind;
  // Unit 40 stands in two slots to show that the search returns the first match; an id that is not
  // there gives -1.
  player.unitIds = {40, 50, 40};
  EXPECT_EQ(player.FindUnitSlot(40), 0);
  EXPECT_EQ(player.FindUnitSlot(50), 1);
  EXPECT_EQ(player.FindUnitSlot(60), -1);
}

// Three bits matter, and the highest one set decides: 0x0080 gives 3, 0x0040 gives 2, 0x0008 gives
// 1. So 0x00C8 is level 3 although it holds all of them. 0xFF37 sets every bit except these three
// and has to give 0.
TEST(Player, ModeratorLevels) {
  const struct {
    uint16_t flags;
    int32_t level;
  } cases[] = {{0x0000, 0}, {0x0008, 1}, {0x0040, 2}, {0x0048, 2}, {0x0080, 3},
               {0x00C8, 3}, {0x0010, 0}, {0x8000, 0}, {0xFF37, 0}};
  for (const auto& c : cases) EXPECT_EQ(PlayerModeratorLevel(c.flags), c.level) << c.flags;
}

TEST(Player, PerkAndSkillPointTotals) {
  GameSettings& settings = GameSettings::Instance();
  // Clearing the table first makes the totals depend only on the three rows set below. In a row,
  // the third number holds the perk points and the fourth the skill points.
  settings.levelRewards = {};
  settings.levelRewards[2] = {0, 0, 3, 5};
  settings.levelRewards[3] = {0, 0, 1, 4};
  settings.levelRewards[100] = {0, 0, 2, 6};
  EXPECT_EQ(LevelPercPoints(2), 3);
  EXPECT_EQ(LevelSkillPoints(3), 4);
  EXPECT_EQ(LevelPercPoints(120), 2) << "levels above 100 use row 100";
  EXPECT_EQ(LevelPercPoints(-4), 0);
  EXPECT_EQ(TotalPercPoints(1), 0);
  EXPECT_EQ(TotalPercPoints(2), 3);
  EXPECT_EQ(TotalPercPoints(3), 4);
  EXPECT_EQ(TotalSkillPoints(3), 9);
  EXPECT_EQ(TotalPercPoints(102), 10) << "levels 100, 101 and 102 all use row 100";
  // The sum is 5 + 4 from rows 2 and 3 and three times 6 from row 100, which makes 27. The perk
  // total follows the same path: 3 + 1 + 3 * 2 = 10.
  EXPECT_EQ(TotalSkillPoints(102), 27);
}

// Every row grants 1000 points, yet level 66 totals 65000 and not 66000, because the sum starts at
// level 2. Level 67 adds one more row and passes 65535, so the unsigned 16-bit total starts again
// from 0.
TEST(Player, PerkPointTotalsWrapAt16Bits) {
  GameSettings& settings = GameSettings::Instance();
  for (auto& row : settings.levelRewards) row = {0, 0, 1000, 0};
  EXPECT_EQ(TotalPercPoints(66), 65000);
  EXPECT_EQ(TotalPercPoints(67), 464) << "66000 modulo 65536";
}

// The table has three parts: a blank entry at index 0, an alphabetical run from 1 to 236, and 12
// codes appended after it. Their positions are fixed by these checks, so inserting a code in the
// middle would shift the ones behind it.
TEST(PlayerTables, CountryCodes) {
  ASSERT_EQ(CountryCodes.size(), 249u);
  EXPECT_EQ(CountryCodes[0], "  ");
  EXPECT_EQ(CountryCodes[1], "AD");
  EXPECT_EQ(CountryCodes[5], "AI");
  EXPECT_EQ(CountryCodes[236], "ZW");
  const std::vector<std::string> tail(CountryCodes.begin() + 237, CountryCodes.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"GG", "KP", "MF", "A1", "A2", "AP", "CC", "CX", "EH", "EU", "SH",
                                            "SJ"}));
  // Strictly ascending order also rules out duplicates within the run. The appended codes are not
  // sorted, so a binary search over the whole table would not work.
  for (size_t i = 2; i <= 236; ++i) EXPECT_LT(CountryCodes[i - 1], CountryCodes[i]) << i;
  for (const char* absent : {"BL", "BQ", "CW", "HM", "PN", "SS", "SX"}) {
    EXPECT_EQ(std::find(CountryCodes.begin(), CountryCodes.end(), absent), CountryCodes.end()) << absent;
  }
}

// The ratios are compared for exact equality, because the rank test depends on the last bit: 20 /
// 60 in float has to equal the limit of row 2. The quit limit of 0.70f is likewise met exactly by
// 70 quits in 100 losses.
TEST(PlayerTables, RankRatiosAreTheNearestFloats) {
  EXPECT_EQ(RankStageTable[2].winRatio, 1.0f / 3.0f);
  EXPECT_EQ(RankStageTable[5].winRatio, 10.0f / 19.0f);
  EXPECT_EQ(RankStageTable[14].winRatio, 100.0f / 157.0f);
  EXPECT_EQ(RankStageTable[19].winRatio, 5.0f / 7.0f);
  EXPECT_EQ(RankStageTable[19].games, 10000);
  EXPECT_EQ(QuitPenaltyTable[9], 0.70f);
}

// Keys are compared letter by letter, so the spelling "referrence_count" is part of what is
// expected. Index 12 is also the last statistic that AddStat accepts.
TEST(PlayerTables, KeyTables) {
  EXPECT_EQ(PlayerCounterKeys[3], "autobattle_credit");
  EXPECT_EQ(PlayerTimeKeys[4], "wardeserter_till");
  EXPECT_EQ(PlayerStatKeys[12], "referrence_count");
}

}  // namespace
}  // namespace qlx::test
