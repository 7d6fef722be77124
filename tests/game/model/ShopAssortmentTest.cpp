/*
 * Checks the decoding of the shop's stock message, which is a head followed by a counted series of
 * parts, and the item lookup on the result. The constructor does the reading, so success is asked
 * for through IsValid() rather than a return value. Parts are told apart by position: index 0
 * holds items, 1 faces and 2 abilities. Byte streams are joined from shared fixtures, and the
 * recorded log shows which inputs cause complaints.
 */
#include "game/model/ShopAssortment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/game/model/ShopFixtures.h"

namespace qlx::test {
namespace {

// The arguments of ShopHead are the part count, low byte first, so 0x03, 0x00 announces three
// parts.
const std::vector<uint8_t> kThreeParts =
    Joined({ShopHead(0x03, 0x00), kShopItemPart, kShopFacePart, kShopAbilityPart});

TEST(ShopAssortment, ReadsThreeParts) {
  auto log = AttachRecordingLog();
  auto file = StreamOf(WithSentinel(kThreeParts));
  ShopAssortment assortment(file);
  ASSERT_TRUE(assortment.IsValid());
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(kThreeParts.size()));
  EXPECT_EQ(assortment.leadingValue, 0x01020304);
  EXPECT_EQ(assortment.text, u"Sale");

  const IntrusivePtr<ShopPart> items = assortment.parts[0];
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->items.size(), 2u);
  EXPECT_EQ(items->items[0]->id, 50001);
  EXPECT_EQ(items->items[0]->price, 250);
  EXPECT_EQ(items->items[0]->mark, 3);
  EXPECT_EQ(items->items[0]->days, 0);
  EXPECT_EQ(items->items[1]->id, 101);
  EXPECT_EQ(items->items[1]->price, 40);
  EXPECT_TRUE(items->colorItems.empty());
  EXPECT_TRUE(items->groupItems.empty());
  // The groups form a tree: "All" contains "Gun" and "Tix", and "Gun" contains "Old".
  const ShopGroup& root = *items->root;
  EXPECT_EQ(root.name, u"All");
  EXPECT_EQ(root.category, 1);
  EXPECT_TRUE(root.itemIds.empty());
  ASSERT_EQ(root.groups.size(), 2u);
  EXPECT_EQ(root.groups[0]->name, u"Gun");
  EXPECT_EQ(root.groups[0]->category, 2);
  // A group lists only its own ids. Item 101 of the subgroup "Old" is not merged into "Gun".
  EXPECT_EQ(root.groups[0]->itemIds, (std::vector<uint16_t>{50001}));
  ASSERT_EQ(root.groups[0]->groups.size(), 1u);
  EXPECT_EQ(root.groups[0]->groups[0]->name, u"Old");
  EXPECT_EQ(root.groups[0]->groups[0]->category, 7);
  EXPECT_EQ(root.groups[0]->groups[0]->itemIds, (std::vector<uint16_t>{101}));
  EXPECT_TRUE(root.groups[0]->groups[0]->groups.empty());
  EXPECT_EQ(root.groups[1]->name, u"Tix");
  EXPECT_EQ(root.groups[1]->category, 12);
  // Id 102 has no entry in this part's item list, and 101 also appears under "Old". Group ids are
  // neither matched against the items nor required to be unique, so code walking the tree must
  // expect ids without an item.
  EXPECT_EQ(root.groups[1]->itemIds, (std::vector<uint16_t>{101, 102}));
  EXPECT_TRUE(root.groups[1]->groups.empty());

  const IntrusivePtr<ShopPart> faces = assortment.parts[1];
  ASSERT_NE(faces, nullptr);
  ASSERT_EQ(faces->items.size(), 1u);
  EXPECT_EQ(faces->items[0]->id, 1001);
  EXPECT_EQ(faces->items[0]->price, 100);
  EXPECT_EQ(faces->items[0]->mark, 3);
  // Face items carry a number of days, whereas the plain item checked above has 0.
  EXPECT_EQ(faces->items[0]->days, 7);
  ASSERT_EQ(faces->colorItems.size(), 1u);
  EXPECT_EQ(faces->colorItems[0]->colorId, 2);
  EXPECT_EQ(faces->colorItems[0]->colorValue, 0x00FF00FFu);
  EXPECT_EQ(faces->colorItems[0]->price, 10);
  EXPECT_EQ(faces->colorItems[0]->mark, 0);
  ASSERT_EQ(faces->groupItems.size(), 1u);
  EXPECT_EQ(faces->groupItems[0]->groupId, 5);
  EXPECT_EQ(faces->groupItems[0]->price, 30);
  EXPECT_EQ(faces->groupItems[0]->mark, 5);
  // The root exists even when the stream describes an empty group, so it can be used here without
  // a null check.
  EXPECT_EQ(faces->root->name, u"");
  EXPECT_TRUE(faces->root->groups.empty());

  const IntrusivePtr<ShopPart> abilities = assortment.parts[2];
  ASSERT_NE(abilities, nullptr);
  ASSERT_EQ(abilities->items.size(), 1u);
  EXPECT_EQ(abilities->items[0]->id, 7);
  EXPECT_EQ(abilities->items[0]->price, 400);
  // The mark is signed: -1 must not come out as 255 or 65535.
  EXPECT_EQ(abilities->items[0]->mark, -1);
  EXPECT_EQ(abilities->root->name, u"Ab");
  EXPECT_EQ(abilities->root->itemIds, (std::vector<uint16_t>{7}));

  // FindItem takes the part index and the item id, and returns the very object stored in that
  // part, not a copy.
  EXPECT_EQ(assortment.FindItem(0, 101), items->items[1]);
  EXPECT_EQ(assortment.FindItem(1, 1001), faces->items[0]);
  EXPECT_EQ(assortment.FindItem(2, 7), abilities->items[0]);
  // Checked after the lookups, so it covers both the reading and the three successful searches.
  EXPECT_TRUE(Problems(*log).empty());
}

TEST(ShopAssortment, PartCounts) {
  const struct {
    std::vector<uint8_t> bytes;
    std::vector<bool> present;
    std::vector<std::string> problems;
  } cases[] = {
      // n = -1: no part
      {ShopHead(0xFF, 0xFF), {false, false, false}, {}},
      {ShopHead(0x00, 0x00), {false, false, false}, {}},
      {Joined({ShopHead(0x01, 0x00), kShopItemPart}), {true, false, false}, {}},
      // parts 4 and 5 are read as item parts and dropped
      {Joined({ShopHead(0x05, 0x00), kShopItemPart, kShopFacePart, kShopAbilityPart, kShopAbilityPart,
               kShopItemPart}),
       {true, true, true},
       {"ShopAssortment: extra parts ignored: 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    // A new log for each case keeps the messages of one case out of the next.
    auto log = AttachRecordingLog();
    auto file = StreamOf(WithSentinel(c.bytes));
    ShopAssortment assortment(file);
    EXPECT_TRUE(assortment.IsValid());
    // Surplus parts must still be consumed although they are dropped: with a count of 5, three
    // parts are kept and 5 - 3 = 2 are reported, and the stream still ends after the fifth.
    EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(c.bytes.size()));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(assortment.parts[i] != nullptr, c.present[i]) << i;
    EXPECT_EQ(Problems(*log), c.problems);
  }
}

// Asking for a part that is absent, or for an index outside 0 to 2, gives null without a message.
// Only a part that is present logs an id it does not have, so the empty log has to be checked
// before the last lookup.
TEST(ShopAssortment, FindItemOnAnAbsentPartIsNull) {
  auto log = AttachRecordingLog();
  ShopAssortment assortment(StreamOf(Joined({ShopHead(0x01, 0x00), kShopItemPart})));
  ASSERT_TRUE(assortment.IsValid());
  EXPECT_EQ(assortment.FindItem(1, 1001), nullptr);
  EXPECT_EQ(assortment.FindItem(2, 7), nullptr);
  EXPECT_EQ(assortment.FindItem(-1, 101), nullptr);
  EXPECT_EQ(assortment.FindItem(3, 101), nullptr);
  EXPECT_TRUE(log->lines.empty());
  EXPECT_EQ(assortment.FindItem(0, 999), nullptr);
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{"ShopPart: ShopItem not found. id: 999"}));
}

TEST(ShopAssortment, ShorterPrefixesFail) {
  for (size_t length = 0; length < kThreeParts.size(); ++length) {
    SCOPED_TRACE(length);
    auto file = StreamOf(PrefixOf(kThreeParts, length));
    ShopAssortment assortment(file);
    EXPECT_FALSE(assortment.IsValid());
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    // The text comes before the parts in the stream, and a late cut leaves the first two parts
    // complete. All of them must still be empty, so the object takes over its values only after
    // the whole message has been read.
    EXPECT_EQ(assortment.text, u"");
    for (const auto& part : assortment.parts) EXPECT_EQ(part, nullptr);
  }
  auto failed = StreamOf(kThreeParts);
  failed->SetReadError();
  EXPECT_FALSE(ShopAssortment(failed).IsValid());
  EXPECT_EQ(failed->GetPosition(), 0);
}

TEST(ShopAssortment, AHugeCountOnAShortStreamFails) {
  // 65535 items with three bytes left.
  auto log = AttachRecordingLog();
  auto file = StreamOf(Joined({ShopHead(0x01, 0x00), {0xFF, 0xFF, 0x01, 0x02, 0x03}}));
  ShopAssortment assortment(file);
  EXPECT_FALSE(assortment.IsValid());
  // One message in total: reading stops at the first record that does not fit instead of trying
  // the other 65534. A signed count would be -1 here, which would leave no item to fail on.
  EXPECT_EQ(LinesWith(*log, "Shop"), (std::vector<std::string>{"ShopItem::Read: truncated record"}));
}

}  // namespace
}  // namespace qlx::test
