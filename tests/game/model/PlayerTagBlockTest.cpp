/*
 * Checks blocks of player tags, which come in a brief and a full form. The first byte selects the
 * form, 1 for brief and 0 for full, and a 16-bit count and the tags follow. A block can read its
 * stream on construction or later through Read, which replaces the earlier list on success and
 * keeps it on failure. The tags are then reached by position or by nick.
 */
#include "game/model/PlayerTagBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/PlayerTagList.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Brief: "dusk" and "Owl" with its outfit. Full: "dusk" and "Crow".
const Bytes kBriefBlock = Joined({{0x01, 0x02, 0x00}, kDuskBrief, kOutfitBriefTag});
const Bytes kFullBlock = Joined({{0x00, 0x02, 0x00}, kDuskFull, kCrowFull});

TEST(PlayerTagBlock, ReadsBothForms) {
  const struct {
    const Bytes* record;
    int32_t length;
    const char* second;
  } cases[] = {{&kBriefBlock, 143, "Owl"}, {&kFullBlock, 66, "Crow"}};
  for (const auto& c : cases) {
    auto file = StreamOf(WithSentinel(*c.record));
    PlayerTagBlock block(file);
    EXPECT_EQ(file->GetPosition(), c.length);
    ASSERT_EQ(block.tags.Size(), 2u);
    EXPECT_EQ(block.tags.At(0)->nick, "dusk");
    EXPECT_EQ(block.tags.At(1)->nick, c.second);
  }
  PlayerTagBlock brief(StreamOf(kBriefBlock));
  // The same player has state 4 in the full form, so a 0 here means that the state was not sent.
  EXPECT_EQ(brief.tags.At(0)->locationState, 0) << "brief tags carry no state";
  EXPECT_NE(brief.tags.At(1)->outfit, nullptr);
  PlayerTagBlock full(StreamOf(kFullBlock));
  EXPECT_EQ(full.tags.At(0)->locationState, 4);
  EXPECT_EQ(full.tags.At(1)->placeText, u"Ridge");
}

// Case matters, and an empty nick finds nothing.
TEST(PlayerTagBlock, FindsByTheExactNick) {
  PlayerTagBlock block(StreamOf(kFullBlock));
  ASSERT_NE(block.FindByNick("Crow"), nullptr);
  EXPECT_EQ(block.FindByNick("Crow")->level, 30);
  EXPECT_EQ(block.FindByNick("crow"), nullptr);
  EXPECT_EQ(block.FindByNick(""), nullptr);
}

// A count of 0 is a valid block of 3 bytes, so Read succeeds and drops the two earlier tags
// instead of keeping them as after a failure.
TEST(PlayerTagBlock, AnEmptyBlockEmptiesTheList) {
  PlayerTagBlock block(StreamOf(kFullBlock));
  auto file = StreamOf({0x01, 0x00, 0x00, 0xEE});
  EXPECT_TRUE(block.Read(file));
  EXPECT_TRUE(block.tags.Empty());
  EXPECT_EQ(file->GetPosition(), 3);
}

TEST(PlayerTagBlock, ShorterPrefixesFailAndKeepTheList) {
  for (const Bytes* record : {&kBriefBlock, &kFullBlock}) {
    for (size_t length = 0; length < record->size(); ++length) {
      SCOPED_TRACE(length);
      // The block starts with dusk and Crow. Prefixes of the brief record that include Owl would
      // show a list replaced too early.
      PlayerTagBlock block(StreamOf(kFullBlock));
      auto file = StreamOf(PrefixOf(*record, length));
      EXPECT_FALSE(block.Read(file));
      EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
      ASSERT_EQ(block.tags.Size(), 2u);
      EXPECT_EQ(block.tags.At(1)->nick, "Crow");
    }
  }
}

TEST(PlayerTagBlock, AHugeCountWithThreeBytesLeftFails) {
  PlayerTagBlock block;
  // The count is 65535 while three bytes remain, so Read has to give up at the end of the data and
  // leave the list empty.
  auto file = StreamOf({0x00, 0xFF, 0xFF, 0x01, 0x00, 0x41});
  EXPECT_FALSE(block.Read(file));
  EXPECT_TRUE(block.tags.Empty());
  EXPECT_LE(file->GetPosition(), 6);
}

// An error set before the first byte makes Read fail without moving the position, although the
// data itself is complete.
TEST(PlayerTagBlock, AFailedStreamReadsNothing) {
  auto file = StreamOf(kFullBlock);
  file->SetReadError();
  PlayerTagBlock block;
  EXPECT_FALSE(block.Read(file));
  EXPECT_EQ(file->GetPosition(), 0);
}

// An index below 0 or past the end gives null, as does index 0 of an empty list, so callers have
// to test the result before using it.
TEST(PlayerTagList, AtChecksTheIndex) {
  PlayerTagBlock block(StreamOf(kFullBlock));
  const PlayerTagList& list = block.tags;
  EXPECT_EQ(list.At(0)->nick, "dusk");
  EXPECT_EQ(list.At(1)->nick, "Crow");
  EXPECT_EQ(list.At(2), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(PlayerTagList().At(0), nullptr);
}

}  // namespace
}  // namespace qlx::test
