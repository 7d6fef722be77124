/*
 * Checks the state of an outpost as it is read from byte records, built from a location area and
 * reset. After area, owner and count, a record holds an 8-byte battle time that decides what
 * follows: zero is followed by the registered clans and two lists of player names, any other value
 * by two sides with a clan id and player tags. The settings are not part of the record; Read finds
 * them in LocationManager by area id, and SetUp reloads that registry before each test.
 */
#include "game/model/BlockpostInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/model/BlockpostSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

// Outpost 5 held by clan 40 three times while clans register: clans 10 and −5, "ab" on side 1, "cd" and
// "ef" on side 2 (36 bytes).
const std::vector<uint8_t> kRegistering = {
    0x05, 0x00, 0x28, 0x00, 0x03, 0x00,                          // area, owner, count
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // no battle time
    0x02, 0x00, 0x0A, 0x00, 0xFB, 0xFF,                          // clans
    0x01, 0x00, 0x02, 0x00, 0x61, 0x62,                          // side 1 names
    0x02, 0x00, 0x02, 0x00, 0x63, 0x64, 0x02, 0x00, 0x65, 0x66,  // side 2 names
};

// Outpost 5 at a battle time: side 1 clan 10 with "dusk" (brief), side 2 clan −5 with nobody (36 bytes).
std::vector<uint8_t> BattleRecord() {
  // The nonzero battle time makes the two sides follow. Each side is a 16-bit clan id, a byte for
  // the brief form, a 16-bit tag count and the tags, so the size is 14 + 5 + 12 + 5 = 36 with a
  // 12-byte kDuskBrief.
  return Joined({{0x05, 0x00, 0x28, 0x00, 0x01, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
                 {0x0A, 0x00, 0x01, 0x01, 0x00},
                 kDuskBrief,
                 {0xFB, 0xFF, 0x00, 0x00, 0x00}});
}

class BlockpostInfoTest : public testing::Test {
 protected:
  void SetUp() override { LocationManager::ResetForTest("data/preset/locations.xml"); }
};

TEST_F(BlockpostInfoTest, AWaitingOutpostCarriesClansAndNames) {
  // The two bytes added after the record must stay unread, so the position has to stop at 36.
  auto file = StreamOf(WithSentinel(Joined({kRegistering, {0x09, 0x00}})));
  BlockpostInfo info;
  ASSERT_TRUE(info.Read(file));
  EXPECT_EQ(file->GetPosition(), 36);
  EXPECT_EQ(info.areaId, 5);
  EXPECT_EQ(info.ownerClanId, 40);
  EXPECT_EQ(info.ownerCount, 3);
  EXPECT_EQ(info.battleTime, 0);
  EXPECT_EQ(info.clans, (std::vector<int16_t>{10, -5}));
  EXPECT_EQ(info.sideClanIds, (std::array<uint16_t, 2>{0, 0}));
  ASSERT_TRUE(info.sidePlayers[0] && info.sidePlayers[1]);
  EXPECT_TRUE(info.sidePlayers[0]->tags.Empty());
  // Compares with the registry's own settings for area 5, so the lookup must lead to the same
  // object.
  EXPECT_EQ(info.settings, LocationManager::Instance().Find(5, false)->blockpost);
  EXPECT_TRUE(info.HasClan(10));
  EXPECT_TRUE(info.HasClan(-5));
  // Clan 40 owns the outpost but is not in the list of registered clans.
  EXPECT_FALSE(info.HasClan(40));
  // The result is the zero-based side, so a side 1 name gives 0. Matching is case-sensitive, and
  // an empty or unknown name gives -1.
  const struct {
    const char* name;
    int32_t side;
  } names[] = {{"ab", 0}, {"cd", 1}, {"ef", 1}, {"AB", -1}, {"", -1}};
  for (const auto& c : names) EXPECT_EQ(info.FindRegisteredName(c.name), c.side) << c.name;
}

TEST_F(BlockpostInfoTest, ABattleCarriesTheSidesAndNothingAfterThem) {
  auto file = StreamOf(WithSentinel(BattleRecord()));
  BlockpostInfo info;
  ASSERT_TRUE(info.Read(file));
  EXPECT_EQ(file->GetPosition(), 36);
  EXPECT_EQ(info.battleTime, 0x0807060504030201);
  // Side clan ids are unsigned, so −5 reads as 65536 − 5 = 65531, while the registered clans are
  // kept as signed values.
  EXPECT_EQ(info.sideClanIds, (std::array<uint16_t, 2>{10, 65531}));
  ASSERT_EQ(info.sidePlayers[0]->tags.Size(), 1u);
  EXPECT_EQ(info.sidePlayers[0]->tags.At(0)->nick, "dusk");
  EXPECT_TRUE(info.sidePlayers[1]->tags.Empty());
  EXPECT_TRUE(info.clans.empty());
  // Players of a battle side live in the tags and are not found by the search through registered
  // names.
  EXPECT_EQ(info.FindRegisteredName("dusk"), -1);
}

TEST_F(BlockpostInfoTest, SettingsComeFromTheRegistry) {
  const struct {
    uint8_t area;
    bool outpost;
  } cases[] = {{5, true}, {1, false}, {77, false}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = kRegistering;
    // Replaces the low byte of the area id. An area without outpost settings does not make Read
    // fail; the settings are just left empty.
    bytes[0] = c.area;
    BlockpostInfo info;
    ASSERT_TRUE(info.Read(StreamOf(bytes))) << int(c.area);
    EXPECT_EQ(static_cast<bool>(info.settings), c.outpost) << int(c.area);
  }
}

TEST_F(BlockpostInfoTest, ConstructionFromAnArea) {
  const BlockpostInfo outpost(LocationManager::Instance().Find(5, false));
  EXPECT_EQ(outpost.areaId, 5);
  ASSERT_TRUE(outpost.settings);
  EXPECT_EQ(outpost.settings->time, 600);
  // A null area gives id 0 and no settings, yet both sides still get a block of their own, so code
  // can use them without a null check.
  const BlockpostInfo none(nullptr);
  EXPECT_EQ(none.areaId, 0);
  EXPECT_FALSE(none.settings);
  ASSERT_TRUE(none.sidePlayers[0] && none.sidePlayers[1]);
  EXPECT_NE(none.sidePlayers[0], none.sidePlayers[1]);
}

TEST_F(BlockpostInfoTest, ResetEmptiesTheState) {
  BlockpostInfo info;
  ASSERT_TRUE(info.Read(StreamOf(kRegistering)));
  // Holding this reference keeps the old block alive, so the new one cannot be given the same
  // address and the inequality below is reliable.
  const IntrusivePtr<PlayerTagBlock> old = info.sidePlayers[0];
  info.Reset();
  EXPECT_EQ(info.ownerClanId, 0);
  EXPECT_EQ(info.ownerCount, 0);
  EXPECT_EQ(info.battleTime, 0);
  EXPECT_TRUE(info.clans.empty());
  EXPECT_EQ(info.FindRegisteredName("ab"), -1);
  EXPECT_NE(info.sidePlayers[0], old);
  // Reset keeps the area id, so the object still stands for the same outpost.
  EXPECT_EQ(info.areaId, 5);
}

TEST_F(BlockpostInfoTest, ShorterPrefixesFailAndKeepTheState) {
  for (const std::vector<uint8_t>& bytes : {kRegistering, BattleRecord()}) {
    for (size_t length = 0; length < bytes.size(); ++length) {
      BlockpostInfo info;
      // Starts from a complete state, so a partly applied second read would show: the battle
      // record, for instance, has count 1 and no registered clans.
      ASSERT_TRUE(info.Read(StreamOf(kRegistering)));
      auto file = StreamOf(PrefixOf(bytes, length));
      EXPECT_FALSE(info.Read(file)) << length;
      EXPECT_EQ(info.ownerCount, 3) << length;
      EXPECT_EQ(info.clans.size(), 2u) << length;
      EXPECT_EQ(info.FindRegisteredName("cd"), 1) << length;
      EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    }
  }
}

TEST_F(BlockpostInfoTest, HugeCountsWithFewBytesFail) {
  // The records have owner 0 and still carry the two count bytes, unlike an AreaState record. The
  // battle time is therefore at bytes 6 to 13, and the huge count comes after it with at most a
  // few bytes behind it.
  const std::vector<std::vector<uint8_t>> records = {
      // a side naming 65535 players
      {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x0A, 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x00, 0x00},
      // 65535 clans
      {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01},
      // 65535 names
      {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x61},
  };
  for (const auto& bytes : records) {
    BlockpostInfo info;
    EXPECT_FALSE(info.Read(StreamOf(bytes)));
    EXPECT_EQ(info.areaId, 0);
  }
}

}  // namespace
}  // namespace qlx::test
