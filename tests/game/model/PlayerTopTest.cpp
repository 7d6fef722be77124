#include "game/model/PlayerTop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Entries = std::vector<PlayerTop::Entry>;

// The five tables and the ten pairs (54 bytes).
const Bytes kTopTables = {
    // table 0: index 0 value 1500, index 1 value -2
    0x02, 0x00, 0x00, 0x00, 0xDC, 0x05, 0x00, 0x00, 0x01, 0x00, 0xFE, 0xFF, 0xFF, 0xFF,
    // table 1: index 1 value 7
    0x01, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x00,
    // table 2: indices 0 and 5 (past the block)
    0x02, 0x00, 0x00, 0x00, 0x05, 0x00,
    // table 3: empty
    0x00, 0x00,
    // table 4: index 1
    0x01, 0x00, 0x01, 0x00,
    // pairs (1, 2), (3, 4) ... (17, 18), (-1, -2)
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11,
    0x12, 0xFF, 0xFE};

// What the top message carries after the record; not part of it (30 bytes).
const Bytes kTopHandlerTail = {
    // five (int16 own place, int32 own value)
    0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x02, 0x00, 0x14, 0x00, 0x00, 0x00, 0x03, 0x00, 0x1E,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x28, 0x00, 0x00, 0x00, 0x05, 0x00, 0x32, 0x00, 0x00, 0x00};

// A brief block of "dusk" and an empty tag (23 bytes), then the tables: 77 bytes.
const Bytes kTop = Joined({{0x01, 0x02, 0x00}, kDuskBrief, kMinimalBriefTag, kTopTables});

TEST(PlayerTop, ReadsTheBlockTablesAndPairs) {
  auto file = StreamOf(Joined({kTop, kTopHandlerTail}));
  PlayerTop top;
  ASSERT_TRUE(top.Read(file));
  EXPECT_EQ(file->GetPosition(), 77) << "the handler's tail stays unread";
  ASSERT_EQ(top.players->tags.Size(), 2u);
  EXPECT_EQ(top.players->tags.At(0)->nick, "dusk");
  EXPECT_EQ(top.tables[0], (Entries{{0, 1500}, {1, -2}}));
  EXPECT_EQ(top.tables[1], (Entries{{1, 7}}));
  EXPECT_EQ(top.tables[2], (Entries{{0, 0}, {5, 0}}));
  EXPECT_EQ(top.tables[3], (Entries{}));
  EXPECT_EQ(top.tables[4], (Entries{{1, 0}}));
  EXPECT_EQ(top.pairs[0], (std::pair<int8_t, int8_t>{1, 2}));
  EXPECT_EQ(top.pairs[8], (std::pair<int8_t, int8_t>{17, 18}));
  EXPECT_EQ(top.pairs[9], (std::pair<int8_t, int8_t>{-1, -2}));
}

TEST(PlayerTop, AnIndexPastTheBlockFindsNoTag) {
  PlayerTop top;
  ASSERT_TRUE(top.Read(StreamOf(kTop)));
  EXPECT_EQ(top.players->tags.At(top.tables[2][0].index)->nick, "dusk");
  EXPECT_EQ(top.players->tags.At(top.tables[2][1].index), nullptr);
}

TEST(PlayerTop, StartsEmpty) {
  const PlayerTop top;
  ASSERT_NE(top.players, nullptr);
  EXPECT_TRUE(top.players->tags.Empty());
  for (const auto& table : top.tables) EXPECT_TRUE(table.empty());
  for (const auto& pair : top.pairs) EXPECT_EQ(pair, (std::pair<int8_t, int8_t>{0, 0}));
}

TEST(PlayerTop, ShorterPrefixesFailAndKeepTheTop) {
  for (size_t length = 0; length < kTop.size(); ++length) {
    SCOPED_TRACE(length);
    PlayerTop top;
    ASSERT_TRUE(top.Read(StreamOf(kTop)));
    const IntrusivePtr<PlayerTagBlock> players = top.players;
    auto file = StreamOf(PrefixOf(kTop, length));
    EXPECT_FALSE(top.Read(file));
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(top.players, players);
    EXPECT_EQ(top.tables[0].size(), 2u);
    EXPECT_EQ(top.pairs[9], (std::pair<int8_t, int8_t>{-1, -2}));
  }
}

TEST(PlayerTop, HugeCountsWithFewBytesFail) {
  PlayerTop top;
  // An empty block, then table 0 announcing 65535 entries with one left.
  auto file = StreamOf({0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00});
  EXPECT_FALSE(top.Read(file));
  EXPECT_TRUE(top.tables[0].empty());
  auto failed = StreamOf(kTop);
  failed->SetReadError();
  EXPECT_FALSE(top.Read(failed));
  EXPECT_EQ(failed->GetPosition(), 0);
}

}  // namespace
}  // namespace qlx::test
