/*
 * Checks the list of players in a battle: lookups by player id, colour and unit id, collecting by
 * team, removal, and the test for one team left. One group of tests builds the list from objects
 * in memory. The other writes the entries byte by byte and reads them back through a stream, where
 * the read position, the error flag and the log show how far reading went. A list that can't be
 * read in full must come out empty, never half filled.
 */
#include "game/battle/GameTurnManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {
namespace {

// The time left starts at a nonzero 40000 so that a cleared value can be told from an untouched
// one. Units not given are 0, which means an empty slot.
IntrusivePtr<PlayerItem> Entry(int64_t playerId, int8_t team, int8_t colour,
                               std::array<int64_t, 3> units = {}) {
  auto player = MakeIntrusive<Player>();
  player->id = playerId;
  player->unitIds = units;
  auto item = MakeIntrusive<PlayerItem>(player);
  item->team = team;
  item->colour = colour;
  item->timeLeft = 40000;
  return item;
}

std::vector<int64_t> Ids(const GameTurnManager::PlayerList& list) {
  std::vector<int64_t> ids;
  for (const auto& item : list) ids.push_back(item->player->id);
  return ids;
}

// Players 10 (team 1, colour 3), 20 (team 2, colour 5), 30 (team 1, colour 5); player 20's second unit
// slot is empty (0).
class GameTurnManagerTest : public testing::Test {
 protected:
  GameTurnManager turns{GameTurnManager::PlayerList{
      Entry(10, 1, 3, {101, 102, 103}), Entry(20, 2, 5, {201, 0, 203}), Entry(30, 1, 5, {301, 302, 303})}};
};

// Players 20 and 30 both have colour 5, and FindBySlot returns the first in list order. Unit id 0
// finds nobody although player 20 has a 0 in its units, because an empty slot is not a unit.
TEST_F(GameTurnManagerTest, Lookups) {
  EXPECT_EQ(turns.FindPlayer(20)->colour, 5);
  EXPECT_EQ(turns.FindPlayer(40), nullptr);
  EXPECT_EQ(turns.FindPlayer(0), nullptr);
  EXPECT_EQ(turns.FindBySlot(5)->player->id, 20);
  EXPECT_EQ(turns.FindBySlot(3)->player->id, 10);
  EXPECT_EQ(turns.FindBySlot(7), nullptr);
  EXPECT_EQ(turns.FindPlayerOfUnit(302)->player->id, 30);
  EXPECT_EQ(turns.FindPlayerOfUnit(203)->player->id, 20);
  EXPECT_EQ(turns.FindPlayerOfUnit(0), nullptr);
  EXPECT_EQ(turns.FindPlayerOfUnit(999), nullptr);
}

// Team 0 selects every player, and any other number selects by equality. The output is never
// cleared, so the sizes run 2, 5 and 5 as team 1, team 0 and the absent team 9 are collected.
TEST_F(GameTurnManagerTest, CollectTeamAppendsInListOrder) {
  GameTurnManager::PlayerList out;
  turns.CollectTeam(out, 1);
  EXPECT_EQ(Ids(out), (std::vector<int64_t>{10, 30}));
  turns.CollectTeam(out, 0);
  EXPECT_EQ(Ids(out), (std::vector<int64_t>{10, 30, 10, 20, 30}));
  turns.CollectTeam(out, 9);
  EXPECT_EQ(out.size(), 5u);
}

// Ids 40 and 0 are refused with false, leaving both the list and the times alone. The call for
// player 20 then sets that player's time to 0 and no one else's.
TEST_F(GameTurnManagerTest, AbsentIdsChangeNothing) {
  EXPECT_FALSE(turns.ClearPlayerValue(40));
  EXPECT_FALSE(turns.ClearPlayerValue(0));
  EXPECT_FALSE(turns.RemovePlayer(40));
  EXPECT_FALSE(turns.RemovePlayer(0));
  EXPECT_EQ(Ids(turns.GetPlayers()), (std::vector<int64_t>{10, 20, 30}));
  for (const auto& item : turns.GetPlayers()) EXPECT_EQ(item->timeLeft, 40000);
  EXPECT_TRUE(turns.ClearPlayerValue(20));
  EXPECT_EQ(turns.FindPlayer(20)->timeLeft, 0);
  EXPECT_EQ(turns.FindPlayer(10)->timeLeft, 40000);
}

TEST_F(GameTurnManagerTest, RemovingTheOtherTeamLeavesOneTeam) {
  EXPECT_FALSE(turns.IsSingleTeam());
  EXPECT_TRUE(turns.RemovePlayer(20));
  EXPECT_EQ(Ids(turns.GetPlayers()), (std::vector<int64_t>{10, 30}));
  EXPECT_TRUE(turns.IsSingleTeam());
}

// An empty list counts as a single team. In {3, 3, 1} only the last player differs, so comparing
// just the first two would give the wrong answer.
TEST(GameTurnManager, SingleTeam) {
  struct Case {
    std::vector<int8_t> teams;
    bool single;
  };
  const Case cases[] = {{{}, true}, {{2}, true}, {{1, 1}, true}, {{1, 2}, false}, {{3, 3, 1}, false}};
  for (const Case& c : cases) {
    GameTurnManager::PlayerList players;
    for (size_t i = 0; i < c.teams.size(); ++i)
      players.push_back(Entry(static_cast<int64_t>(i + 1), c.teams[i], 0));
    EXPECT_EQ(GameTurnManager(players).IsSingleTeam(), c.single) << c.teams.size();
  }
  EXPECT_TRUE(GameTurnManager().IsSingleTeam());
  EXPECT_TRUE(GameTurnManager().GetPlayers().empty());
}

// A battle entry written by hand: flags 0, team, colour, turn time 30000, status 0, then a player record
// (id, no abilities, units, flags 0, area 0, no clan, nick, level 5, no status text, affiliate or ref, no
// times, counters, statistics, awards or addresses, no tail) and no result.
std::vector<uint8_t> EntryBytes(int8_t team, int8_t colour, int64_t playerId, std::array<int64_t, 3> units,
                                const std::string& nick) {
  std::vector<uint8_t> bytes = {
      0x00, static_cast<uint8_t>(team), static_cast<uint8_t>(colour), 0x30, 0x75, 0x00, 0x00,  // 30000 ms
      0x00};
  // Writes the low byte first: 201 becomes C9 followed by seven zero bytes. The cast to unsigned
  // keeps the shift well defined for negative values.
  const auto put64 = [&bytes](int64_t value) {
    for (int i = 0; i < 8; ++i)
      bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
  };
  put64(playerId);
  bytes.insert(bytes.end(), {0x00, 0x00});  // abilities: none
  for (int64_t unit : units) put64(unit);
  bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});  // flags, area, clan, role
  // The length takes two bytes, low byte first, and the high one is fixed at 0, so a nick must
  // stay below 256 bytes.
  bytes.push_back(static_cast<uint8_t>(nick.size()));
  bytes.push_back(0x00);
  bytes.insert(bytes.end(), nick.begin(), nick.end());
  bytes.insert(bytes.end(), {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});  // level 5, three empty texts
  bytes.insert(bytes.end(), 64 + 12 + 52, 0x00);                                // times, counters, statistics
  bytes.insert(bytes.end(), 36, 0x00);                                          // award counters
  bytes.push_back(0x00);                                                        // without flags
  bytes.insert(bytes.end(), 36, 0x00);                                          // address log
  bytes.push_back(0x00);                                                        // no tail
  bytes.push_back(0x00);                                                        // no result
  return bytes;
}

// The count is written as given and not compared with the entries, which lets a test announce more
// or fewer than follow. It is stored low byte first, so 2 gives 02 00 and -3 gives FD FF.
std::vector<uint8_t> EntryList(int16_t count, std::initializer_list<std::vector<uint8_t>> entries) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
  for (const auto& entry : entries) bytes.insert(bytes.end(), entry.begin(), entry.end());
  return bytes;
}

// Player 10 (team 1, colour 3, units 101..103) and player 20 (team 2 or 1, colour 5, units 201, 0, 203),
// then the sentinel 0xEE.
std::vector<uint8_t> TwoEntries(int8_t secondTeam) {
  std::vector<uint8_t> bytes = EntryList(
      2, {EntryBytes(1, 3, 10, {101, 102, 103}, "Ann"), EntryBytes(secondTeam, 5, 20, {201, 0, 203}, "Bo")});
  bytes.push_back(0xEE);
  return bytes;
}

TEST(GameTurnManagerStream, ReadsTheEntriesInOrder) {
  const std::vector<uint8_t> bytes = TwoEntries(2);
  // An entry takes 262 bytes plus its nick: 265 for "Ann" and 264 for "Bo". The count adds 2 and
  // the sentinel 1. This guards the hand-written layout before the reader is tried on it.
  ASSERT_EQ(bytes.size(), 2u + 265u + 264u + 1u);
  auto file = StreamOf(bytes);
  GameTurnManager turns(file);
  EXPECT_FALSE(file->HasReadError());
  // 2 + 265 + 264 = 531, so reading stops right before the sentinel. An entry read one byte too
  // long or too short would show here.
  EXPECT_EQ(file->GetPosition(), 531);
  EXPECT_EQ(Ids(turns.GetPlayers()), (std::vector<int64_t>{10, 20}));
  EXPECT_EQ(turns.FindPlayer(20)->team, 2);
  EXPECT_EQ(turns.FindPlayer(20)->timeLeft, 30000);
  EXPECT_EQ(turns.FindPlayer(10)->player->nick, "Ann");
  EXPECT_EQ(turns.FindBySlot(5)->player->id, 20);
  EXPECT_EQ(turns.FindPlayerOfUnit(102)->player->id, 10);
  EXPECT_EQ(turns.FindPlayerOfUnit(0), nullptr);
  EXPECT_FALSE(turns.IsSingleTeam());
  EXPECT_TRUE(GameTurnManager(StreamOf(TwoEntries(1))).IsSingleTeam());
}

// A count of 0 or less is a valid empty list: only its two bytes are consumed, the entry behind
// them is left unread and no error is flagged. A null file also gives an empty list.
TEST(GameTurnManagerStream, CountsBelowOneReadNoEntry) {
  for (const int16_t count : {int16_t{0}, int16_t{-3}}) {
    std::vector<uint8_t> bytes = EntryList(count, {EntryBytes(1, 3, 10, {101, 102, 103}, "Ann")});
    auto file = StreamOf(bytes);
    GameTurnManager turns(file);
    EXPECT_TRUE(turns.GetPlayers().empty()) << count;
    EXPECT_TRUE(turns.IsSingleTeam()) << count;
    EXPECT_EQ(file->GetPosition(), 2) << count;
    EXPECT_FALSE(file->HasReadError()) << count;
  }
  EXPECT_TRUE(GameTurnManager(IntrusivePtr<BaseFile>()).GetPlayers().empty());
}

// The count promises 30000 entries and only two follow. Those two are complete, yet they are
// dropped as well, the read error stays set for the caller and one line is logged.
TEST(GameTurnManagerStream, AHostileCountLeavesItEmptyWithTheFlagSet) {
  auto log = AttachRecordingLog();
  const std::vector<uint8_t> bytes = EntryList(
      30000, {EntryBytes(1, 3, 10, {101, 102, 103}, "Ann"), EntryBytes(2, 5, 20, {201, 0, 203}, "Bo")});
  auto file = StreamOf(bytes);
  GameTurnManager turns(file);
  EXPECT_TRUE(turns.GetPlayers().empty());
  EXPECT_TRUE(file->HasReadError());
  EXPECT_LE(file->GetPosition(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(log->CountLinesWith("GameTurnManager::GameTurnManager: truncated player list"), 1u);
}

TEST(GameTurnManagerStream, EveryShorterPrefixLeavesItEmpty) {
  auto log = AttachRecordingLog();
  const std::vector<uint8_t> bytes = TwoEntries(2);
  // Lengths run from 0 to 530. The prefix of 531 bytes is left out because it lacks only the
  // sentinel and still holds the whole list.
  for (size_t length = 0; length + 1 < bytes.size(); ++length) {
    auto file =
        StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    GameTurnManager turns(file);
    EXPECT_TRUE(turns.GetPlayers().empty()) << length;
    EXPECT_TRUE(file->HasReadError()) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length)) << length;
  }
  // The log is attached once for the whole loop, so 532 - 1 = 531 lines means one for each prefix,
  // including those too short to hold the count.
  EXPECT_EQ(log->CountLinesWith("GameTurnManager::GameTurnManager: truncated player list"), bytes.size() - 1);
}

}  // namespace
}  // namespace qlx::test
