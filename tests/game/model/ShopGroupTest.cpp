/*
 * Checks how a shop group reads itself and its nested groups from a stream, and how it forms its
 * hint text from the category. A read that fails, at whatever depth the tests provoke it, has to
 * leave the receiving group as it was.
 */
#include "game/model/ShopGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// A chain of unnamed groups, each holding the next; the last holds none.
std::vector<uint8_t> NestedGroups(int32_t depth) {
  std::vector<uint8_t> bytes;
  for (int32_t level = 1; level <= depth; ++level) {
    const uint8_t next = level < depth ? 0x01 : 0x00;
    // Ten bytes per group: name length, 32-bit category, id count and group count. The category
    // holds the level, so the deepest group reached can be identified.
    bytes.insert(bytes.end(),
                 {0x00, 0x00, static_cast<uint8_t>(level), 0x00, 0x00, 0x00, 0x00, 0x00, next, 0x00});
  }
  return bytes;
}

TEST(ShopGroup, ReadsThirtyTwoLevelsAndNoMore) {
  {
    auto log = AttachRecordingLog();
    const std::vector<uint8_t> bytes = NestedGroups(32);
    auto file = StreamOf(WithSentinel(bytes));
    ShopGroup root;
    ASSERT_TRUE(root.Read(file));
    // 32 groups of 10 bytes, with nothing read beyond them.
    EXPECT_EQ(file->GetPosition(), 320);
    const ShopGroup* deepest = &root;
    while (!deepest->groups.empty()) deepest = deepest->groups[0].get();
    EXPECT_EQ(deepest->category, 32);
    EXPECT_TRUE(log->lines.empty());
  }
  auto log = AttachRecordingLog();
  auto file = StreamOf(NestedGroups(33));
  ShopGroup root;
  // Set before the read to show that a failure 33 levels down doesn't touch the root.
  root.name = u"kept";
  EXPECT_FALSE(root.Read(file));
  EXPECT_EQ(root.name, u"kept");
  EXPECT_TRUE(root.groups.empty());
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{"ShopGroup::Read: nesting too deep"}));
}

TEST(ShopGroup, HintKeyHasTwoDigits) {
  ScopedTokenLocalizer texts{{
      {u"Screen.Shop.hintcategory07", u"Armour"},
      {u"Screen.Shop.hintcategory12", u"Tickets"},
  }};
  // The zero padding applies to the digits and not to the sign, so -1 becomes -01, and a third
  // digit isn't cut off.
  const struct {
    int32_t category;
    std::u16string hint;
  } cases[] = {
      {7, u"Armour"},
      {12, u"Tickets"},
      // No such key: the token stays as it was formatted.
      {-1, u"$hierarchy.Screen.Shop.hintcategory-01"},
      {123, u"$hierarchy.Screen.Shop.hintcategory123"},
  };
  for (const auto& c : cases) {
    ShopGroup group;
    group.category = c.category;
    EXPECT_EQ(group.GetHintKey(), c.hint) << c.category;
  }
}

TEST(ShopGroup, AHugeIdCountOnAShortStreamFails) {
  // Name "", category 0, 65535 ids with three bytes left.
  auto file =
      StreamOf(std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x02, 0x03});
  // The count asks for 131070 bytes of ids, so the read must fail without keeping the ids that
  // were there.
  ShopGroup group;
  EXPECT_FALSE(group.Read(file));
  EXPECT_TRUE(group.itemIds.empty());
  EXPECT_LE(file->GetPosition(), 11);
}

}  // namespace
}  // namespace qlx::test
