/*
 * Checks a shop part's lookups, its two item layouts and the filtered copy that MakeFilteredCopy
 * builds from one part of an assortment. The copy picks items by mark, sorts them and rebuilds the
 * root's id list to match, while the source part stays as it was.
 */
#include "game/model/ShopPart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/ShopAssortment.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/ShopFixtures.h"

namespace qlx::test {
namespace {

IntrusivePtr<ShopItem> HotItem(uint16_t id, int32_t mark, int32_t price) {
  auto item = MakeIntrusive<ShopItem>();
  item->id = id;
  item->mark = mark;
  item->price = price;
  return item;
}

TEST(ShopPart, LookUpsFindTheFirstEntryOrWarn) {
  auto log = AttachRecordingLog();
  auto file = StreamOf(WithSentinel(kShopFacePart));
  ShopPart part;
  ASSERT_TRUE(part.Read(file, true));
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(kShopFacePart.size()));
  // A second entry with id 1001 at the end of the list; the lookup has to return the earlier one.
  auto twin = HotItem(1001, 0, 1);
  part.items.push_back(twin);
  EXPECT_EQ(part.FindItem(1001), part.items[0]);
  EXPECT_EQ(part.FindGroupItem(5), part.groupItems[0]);
  EXPECT_EQ(part.FindColorItem(2), part.colorItems[0]);
  EXPECT_TRUE(log->lines.empty());

  // A miss returns null and logs a warning, so callers have to check the result.
  EXPECT_EQ(part.FindItem(1002), nullptr);
  EXPECT_EQ(part.FindGroupItem(6), nullptr);
  EXPECT_EQ(part.FindColorItem(255), nullptr);
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{"ShopPart: ShopItem not found. id: 1002",
                                                      "ShopPart: ShopGroupItem not found. Group: 6",
                                                      "ShopPart: ShopColorItem not found. id: 255"}));
  for (const auto& line : log->lines) EXPECT_EQ(line.level, 2);
}

TEST(ShopPart, TheFacePartHasNineByteItems) {
  // The face bytes read as an item part take 2 bytes less per item and go out of step.
  ShopPart part;
  auto file = StreamOf(kShopFacePart);
  EXPECT_FALSE(part.Read(file, false));
  // A failed read leaves the part empty instead of half filled.
  EXPECT_EQ(part.root, nullptr);
  EXPECT_TRUE(part.items.empty());
}

// Source part with nine items in unsorted order. The root's own ids, its subgroup and the colour
// and group entries are there to show that the copy doesn't take them over.
class ShopPartTest : public testing::Test {
 protected:
  void SetUp() override {
    auto part = MakeIntrusive<ShopPart>();
    part->root = MakeIntrusive<ShopGroup>();
    part->root->name = u"Hot";
    part->root->category = 4;
    part->root->itemIds = {1, 2};
    part->root->groups.push_back(MakeIntrusive<ShopGroup>());
    for (const auto& item : {a, b, c, d, e, f, g, h, i}) part->items.push_back(item);
    part->colorItems.push_back(MakeIntrusive<ShopColorItem>());
    part->groupItems.push_back(MakeIntrusive<ShopGroupItem>());
    assortment.parts[1] = part;
  }

  IntrusivePtr<ShopItem> a = HotItem(10, 3, 50);
  IntrusivePtr<ShopItem> b = HotItem(20, 5, 70);
  IntrusivePtr<ShopItem> c = HotItem(30, 0, 10);
  IntrusivePtr<ShopItem> d = HotItem(40, 3, 20);
  IntrusivePtr<ShopItem> e = HotItem(5, 3, 50);
  IntrusivePtr<ShopItem> f = HotItem(10, 3, 50);  // equal to a in every key
  IntrusivePtr<ShopItem> g = HotItem(60, 4, 1);
  IntrusivePtr<ShopItem> h = HotItem(70, -3, 1);
  IntrusivePtr<ShopItem> i = HotItem(65535, 5, 70);
  ShopAssortment assortment;
};

// Items are ordered by mark descending, then price ascending, then id ascending. The two with mark
// 5 lead, ids 20 and 65535 in unsigned order; among mark 3 the price of 20 comes before the three
// of 50. The twins a and f tie on every key and keep their source order. Marks 0, 4 and -3 are
// left out.
TEST_F(ShopPartTest, KeepsMarksThreeAndFiveInOrder) {
  const IntrusivePtr<ShopPart> hot = ShopPart::MakeFilteredCopy(assortment, 1);
  ASSERT_NE(hot, nullptr);
  EXPECT_EQ(hot->items, (std::vector<IntrusivePtr<ShopItem>>{b, i, d, e, a, f}));
  ASSERT_NE(hot->root, nullptr);
  // The root must be a new object, because its id list is rewritten and a shared root would change
  // the source.
  EXPECT_NE(hot->root, assortment.parts[1]->root);
  EXPECT_EQ(hot->root->name, u"Hot");
  EXPECT_EQ(hot->root->category, 4);
  // The same order as the items, with 10 listed twice for the twins.
  EXPECT_EQ(hot->root->itemIds, (std::vector<uint16_t>{20, 65535, 40, 5, 10, 10}));
  EXPECT_TRUE(hot->root->groups.empty());
  EXPECT_TRUE(hot->colorItems.empty());
  EXPECT_TRUE(hot->groupItems.empty());
  // The source keeps its order.
  EXPECT_EQ(assortment.parts[1]->items[0], a);
}

// A part without matching items still passes on the root's name and category.
TEST_F(ShopPartTest, APartWithoutHotItemsGivesAnEmptyPage) {
  auto plain = MakeIntrusive<ShopPart>();
  plain->root = MakeIntrusive<ShopGroup>();
  plain->root->name = u"Plain";
  plain->root->category = 8;
  plain->items = {c, g, h};
  assortment.parts[0] = plain;
  const IntrusivePtr<ShopPart> hot = ShopPart::MakeFilteredCopy(assortment, 0);
  EXPECT_TRUE(hot->items.empty());
  EXPECT_EQ(hot->root->name, u"Plain");
  EXPECT_EQ(hot->root->category, 8);
  EXPECT_TRUE(hot->root->itemIds.empty());

  // No part 2, and no part 7.
  for (int32_t index : {2, 7, -1}) {
    const IntrusivePtr<ShopPart> none = ShopPart::MakeFilteredCopy(assortment, index);
    // A slot that was not filled or an index out of range gives a part with a blank root rather
    // than null, so callers can use the root directly.
    ASSERT_NE(none->root, nullptr) << index;
    EXPECT_EQ(none->root->name, u"") << index;
    EXPECT_EQ(none->root->category, 0) << index;
    EXPECT_TRUE(none->items.empty()) << index;
  }
}

}  // namespace
}  // namespace qlx::test
