/*
 * Feeds hand-built little-endian bytes to a clan's diplomacy tag and to the block that keys such
 * tags by clan id, then checks the decoded fields and where the stream stops. A tag is a signed
 * 16-bit clan id, a signed state byte and, in some states, a 64-bit time, so entries differ in
 * length. The block is read all or nothing: a full read replaces its tags, a failed one leaves
 * them as they were.
 */
#include "game/model/ClanDiplomacyTag.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/model/ClanDiplomacyTagBlock.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

// Each row names the position after the read, 3 or 11, and has spare bytes behind it that must
// stay unread. The tag starts as 9, 9, 9, so an expected time of 0 shows that Read resets the
// field when the state carries none.
TEST(ClanDiplomacyTag, OnlyStatesTwoAndFourCarryATime) {
  const struct {
    std::vector<uint8_t> bytes;
    int32_t length;
    int16_t clanId;
    int8_t state;
    int64_t time;
  } cases[] = {
      {{0x2A, 0x00, 0x03, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, 3, 42, 3, 0},
      {{0x2A, 0x00, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xEE},
       11,
       42,
       2,
       0x0807060504030201},
      {{0xFB, 0xFF, 0x04, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEE}, 11, -5, 4, 16},
      {{0x01, 0x00, 0xFF, 0x10, 0xEE}, 3, 1, -1, 0},
  };
  for (const auto& c : cases) {
    auto file = StreamOf(c.bytes);
    ClanDiplomacyTag tag(9, 9, 9);
    ASSERT_TRUE(tag.Read(file)) << c.length;
    EXPECT_EQ(file->GetPosition(), c.length);
    EXPECT_EQ(tag.clanId, c.clanId);
    EXPECT_EQ(tag.state, c.state);
    EXPECT_EQ(tag.time, c.time);
  }
}

// Three entries: clan 7 in state 1, clan −5 in state 2 at time 1, clan 7 again in state 4 at time 2.
const std::vector<uint8_t> kDiplomacyBlockBytes = {
    0x03, 0x00,                                                        // count
    0x07, 0x00, 0x01,                                                  // 7: state 1
    0xFB, 0xFF, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // −5: state 2, time 1
    0x07, 0x00, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 7: state 4, time 2
};

TEST(ClanDiplomacyTagBlock, ARepeatedClanKeepsTheLaterTag) {
  std::vector<uint8_t> bytes = kDiplomacyBlockBytes;
  bytes.push_back(0xEE);
  auto file = StreamOf(bytes);
  ClanDiplomacyTagBlock block;
  block.Set(MakeIntrusive<ClanDiplomacyTag>(100, 0, 0));
  ASSERT_TRUE(block.Read(file));
  // The count takes 2 bytes, the entry without a time 3 and the two timed ones 11 each: 2 + 3 + 11
  // + 11 = 27, with 0xEE left unread.
  EXPECT_EQ(file->GetPosition(), 27);
  ASSERT_EQ(block.tags.size(), 2u);
  EXPECT_FALSE(block.Find(100));
  ASSERT_TRUE(block.Find(7));
  EXPECT_EQ(block.Find(7)->state, 4);
  EXPECT_EQ(block.Find(7)->time, 2);
  ASSERT_TRUE(block.Find(-5));
  EXPECT_EQ(block.Find(-5)->state, 2);
  EXPECT_EQ(block.Find(-5)->time, 1);
  // Ordered by signed clan id.
  EXPECT_EQ(block.tags.begin()->first, -5);
}

TEST(ClanDiplomacyTagBlock, SetRemoveFindAndClear) {
  ClanDiplomacyTagBlock block;
  block.Set(MakeIntrusive<ClanDiplomacyTag>(3, 1, 0));
  block.Set(MakeIntrusive<ClanDiplomacyTag>(4, 0, 0));
  block.Set(MakeIntrusive<ClanDiplomacyTag>(3, 2, 50));
  // A null tag is ignored, and the second tag for clan 3 replaced the first, so two remain.
  block.Set(nullptr);
  ASSERT_EQ(block.tags.size(), 2u);
  EXPECT_EQ(block.Find(3)->state, 2);
  EXPECT_EQ(block.Find(3)->time, 50);
  block.Remove(9);
  EXPECT_EQ(block.tags.size(), 2u);
  block.Remove(3);
  EXPECT_FALSE(block.Find(3));
  EXPECT_TRUE(block.Find(4));
  block.Clear();
  EXPECT_TRUE(block.tags.empty());
  EXPECT_FALSE(block.Find(4));
}

TEST(ClanDiplomacyTagBlock, CollectByStateSignExtendsTheClanId) {
  ClanDiplomacyTagBlock block;
  block.Set(MakeIntrusive<ClanDiplomacyTag>(-5, 1, 0));
  block.Set(MakeIntrusive<ClanDiplomacyTag>(12, 1, 0));
  block.Set(MakeIntrusive<ClanDiplomacyTag>(13, 2, 0));
  block.Set(MakeIntrusive<ClanDiplomacyTag>(14, -1, 0));
  // CollectByState adds to the set without clearing it, so 99 stays. The 16-bit ids widen with
  // their sign: −5 must not become 65531.
  std::set<int64_t> ids = {99};
  block.CollectByState(1, ids);
  EXPECT_EQ(ids, (std::set<int64_t>{-5, 12, 99}));
  ids.clear();
  block.CollectByState(-1, ids);
  EXPECT_EQ(ids, (std::set<int64_t>{14}));
}

TEST(ClanDiplomacyTagBlock, ShorterPrefixesFailAndKeepTheBlock) {
  // Lengths 0 to 26 cut the data inside the count, between entries and inside a time.
  for (size_t length = 0; length < kDiplomacyBlockBytes.size(); ++length) {
    auto file = StreamOf(std::vector<uint8_t>(kDiplomacyBlockBytes.begin(),
                                              kDiplomacyBlockBytes.begin() + static_cast<ptrdiff_t>(length)));
    ClanDiplomacyTagBlock block;
    block.Set(MakeIntrusive<ClanDiplomacyTag>(100, 3, 0));
    EXPECT_FALSE(block.Read(file)) << length;
    ASSERT_EQ(block.tags.size(), 1u) << length;
    EXPECT_TRUE(block.Find(100)) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

TEST(ClanDiplomacyTagBlock, AHugeCountWithFewBytesFails) {
  // The one entry, clan 1 in state 3, is complete without a time, so the failure has to come from
  // the entries missing after it.
  auto file = StreamOf({0xFF, 0xFF, 0x01, 0x00, 0x03});
  ClanDiplomacyTagBlock block;
  EXPECT_FALSE(block.Read(file));
  EXPECT_TRUE(block.tags.empty());
  EXPECT_LE(file->GetPosition(), 5);
}

}  // namespace
}  // namespace qlx::test
