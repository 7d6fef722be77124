/*
 * Feeds byte records to AreaState::Read and checks the fields, the stream position and what a
 * failed read leaves behind. The owner count is in the record only when the owner id is nonzero,
 * so a record takes 6 or 8 bytes.
 */
#include "game/model/AreaState.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

TEST(AreaState, OwnerCountFollowsOnlyAnOwner) {
  const struct {
    std::vector<uint8_t> bytes;
    int32_t length;
    uint16_t areaId;
    int16_t players;
    uint16_t owner;
    uint16_t ownerCount;
  } cases[] = {
      {{0x05, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0xEE, 0xEE}, 6, 5, -2, 0, 0},
      {{0x05, 0x00, 0x0C, 0x00, 0x28, 0x00, 0x03, 0x00, 0xEE}, 8, 5, 12, 40, 3},
  };
  for (const auto& c : cases) {
    auto file = StreamOf(c.bytes);
    AreaState state;
    // The preset 9 shows that a record without an owner sets the count to 0 instead of leaving the
    // old value.
    state.ownerCount = 9;
    ASSERT_TRUE(state.Read(file)) << c.length;
    EXPECT_EQ(file->GetPosition(), c.length);
    EXPECT_EQ(state.areaId, c.areaId);
    EXPECT_EQ(state.players, c.players);
    EXPECT_EQ(state.ownerClanId, c.owner);
    EXPECT_EQ(state.ownerCount, c.ownerCount);
  }
}

TEST(AreaState, ShorterPrefixesFailAndKeepTheState) {
  const std::vector<uint8_t> bytes = {0x05, 0x00, 0x0C, 0x00, 0x28, 0x00, 0x03, 0x00};
  // Lengths 6 and 7 must fail too: the owner is 40, so two count bytes have to follow it.
  for (size_t length = 0; length < bytes.size(); ++length) {
    auto file = StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length)));
    AreaState state{7, 8, 9, 10};
    EXPECT_FALSE(state.Read(file)) << length;
    EXPECT_EQ(state.areaId, 7) << length;
    EXPECT_EQ(state.players, 8) << length;
    EXPECT_EQ(state.ownerClanId, 9) << length;
    EXPECT_EQ(state.ownerCount, 10) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

}  // namespace
}  // namespace qlx::test
