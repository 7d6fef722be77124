/*
 * Drives a cart for three units against a small priced assortment and checks its contents, its
 * prices and the bytes of its buy request. Items and abilities are held as counts by id, while a
 * face element fills one outfit layer of one unit. A face price comes from comparing the layer
 * chosen in newOutfits with the one worn in currentOutfits, so several tests write both arrays
 * directly. The recording log tells a refusal with a warning from a silent one.
 */
#include "game/model/ShopCart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "game/model/UnitFaceRepository.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

// Layer indexes within one unit's outfit; at two bytes per layer, hair starts at byte 12 of a
// unit's block in the buy request and the hat at byte 16.
constexpr size_t kHair = 6;
constexpr size_t kHat = 8;

template <typename Entry>
IntrusivePtr<Entry> Priced(int32_t price) {
  auto entry = MakeIntrusive<Entry>();
  entry->price = price;
  return entry;
}

// The shop face elements: 610 (hair, no group); hair group 5 in colours 1..3 (620..622) and group 9 in
// colours 1 and 3 (630, 632); hat group 8 in colours 2 and 4 (840, 841); 1300 of category 13.
class ShopCartTest : public testing::Test {
 protected:
  // The position in assortment.parts decides the kind: 0 items, 1 face elements, 2 abilities. The
  // tests pass the same numbers as the part argument.
  void SetUp() override {
    UnitFaceRepository::Instance().SetOutfitFolderForTest(std::string(kFixtures) + "/outfit/shop/");
    auto items = MakeIntrusive<ShopPart>();
    items->items = {Item(50001, 250), Item(101, 40)};
    auto faces = MakeIntrusive<ShopPart>();
    faces->items = {Item(610, 15)};
    // A grouped element is priced as group plus colour: 632 is group 9 in colour 3 and costs 45 +
    // 12 = 57. The ungrouped 610 is priced as an item.
    faces->groupItems = {Group(5, 30), Group(9, 45), Group(8, 60)};
    faces->colorItems = {Color(1, 7), Color(2, 10), Color(3, 12), Color(4, 20)};
    auto abilities = MakeIntrusive<ShopPart>();
    abilities->items = {Item(7, 400)};
    assortment.parts = {items, faces, abilities};
    // Unit 0 wears hair 620 and no hat.
    cart.currentOutfits[0][kHair] = 620;
  }

  static IntrusivePtr<ShopItem> Item(uint16_t id, int32_t price) {
    auto item = Priced<ShopItem>(price);
    item->id = id;
    return item;
  }
  static IntrusivePtr<ShopGroupItem> Group(uint16_t id, int32_t price) {
    auto item = Priced<ShopGroupItem>(price);
    item->groupId = id;
    return item;
  }
  static IntrusivePtr<ShopColorItem> Color(uint8_t id, int32_t price) {
    auto item = Priced<ShopColorItem>(price);
    item->colorId = id;
    return item;
  }

  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  ShopAssortment assortment;
  ShopCart cart{1, 2, 3};
};

// The unit doesn't matter for items, so unit 7 is accepted. An id of 0 asks Count for the total of
// the part, here 2 + 1 = 3.
TEST_F(ShopCartTest, CountsItemsAndAbilities) {
  EXPECT_TRUE(cart.Add(0, 101, 0));
  EXPECT_TRUE(cart.Add(0, 101, 2));
  EXPECT_TRUE(cart.Add(0, 50001, 7));
  EXPECT_TRUE(cart.Add(2, 7, 0));
  EXPECT_EQ(cart.stuffCounts, (ShopCart::Counts{{101, 2}, {50001, 1}}));
  EXPECT_EQ(cart.Count(0, 0, 1), 3);
  EXPECT_EQ(cart.Count(0, 101, 1), 2);
  EXPECT_EQ(cart.Count(0, -15535, 1), 1);  // 50001 as a signed id
  EXPECT_EQ(cart.Count(2, 0, 1), 1);
  EXPECT_EQ(cart.Count(2, 8, 1), 0);
  EXPECT_EQ(cart.GetEntries(0, 1), (ShopCart::Counts{{101, 2}, {50001, 1}}));
  EXPECT_EQ(cart.GetEntries(2, 1), (ShopCart::Counts{{7, 1}}));
  EXPECT_EQ(cart.GetEntries(4, 1), (ShopCart::Counts{{7, 1}}));

  // The second removal brings the count to 0, and the entry has to leave the map or the comparison
  // below would still find 101.
  EXPECT_TRUE(cart.Remove(0, 101, 0));
  EXPECT_TRUE(cart.Remove(0, 101, 0));
  EXPECT_FALSE(cart.Remove(0, 101, 0));
  EXPECT_EQ(cart.stuffCounts, (ShopCart::Counts{{50001, 1}}));
  // Other parts.
  EXPECT_TRUE(cart.Add(3, 101, 0));
  EXPECT_FALSE(cart.Remove(3, 101, 0));
  EXPECT_EQ(cart.Count(3, 0, 0), 0);

  // The 16-bit count stops at its top instead of wrapping to 0.
  cart.abilityCounts[9] = 65535;
  EXPECT_FALSE(cart.Add(2, 9, 0));
  EXPECT_EQ(cart.abilityCounts[9], 65535);
  EXPECT_TRUE(Problems(*log).empty());
}

// Add derives the layer from the element: 632 and 841 land in different layers of unit 0, so
// neither replaces the other.
TEST_F(ShopCartTest, AddAndRemoveFaceElements) {
  EXPECT_TRUE(cart.Add(1, 632, 0));
  EXPECT_TRUE(cart.Add(1, 841, 0));
  EXPECT_TRUE(cart.Add(1, 621, 2));
  EXPECT_EQ(cart.newOutfits[0][kHair], 632);
  EXPECT_EQ(cart.newOutfits[0][kHat], 841);
  EXPECT_EQ(cart.newOutfits[2][kHair], 621);
  EXPECT_EQ(cart.GetEntries(1, 0), (ShopCart::Counts{{632, 1}, {841, 1}}));
  EXPECT_EQ(cart.Count(1, 632, 0), 1);
  EXPECT_EQ(cart.Count(1, 632, 2), 0);

  // An id that is unknown or fits no outfit layer gives a problem line, while a unit outside 0..2
  // is turned down silently. Add and Remove share one cleared log, so a bad id must yield a single
  // line across both calls.
  const struct {
    int32_t part;
    uint16_t id;
    int32_t unit;
    std::vector<std::string> problems;
  } refused[] = {
      {1, 9999, 0, {"Invalid face element id: 9999"}},
      {1, 1300, 0, {"Invalid face element id: 1300"}},
      {1, 0, 0, {"Invalid face element id: 0"}},
      {1, 620, 3, {}},
      {1, 620, -1, {}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(testing::Message() << c.id << " unit " << c.unit);
    log->lines.clear();
    const ShopCart::Outfits before = cart.newOutfits;
    EXPECT_FALSE(cart.Add(c.part, c.id, c.unit));
    EXPECT_FALSE(cart.Remove(c.part, c.id, c.unit));
    EXPECT_EQ(cart.newOutfits, before);
    EXPECT_EQ(Problems(*log), c.problems);
  }
  EXPECT_EQ(cart.Count(1, 0, 3), 0);
  EXPECT_TRUE(cart.GetEntries(1, 3).empty());

  // Removing clears the element's layer, whatever it holds.
  EXPECT_TRUE(cart.Remove(1, 630, 0));
  EXPECT_EQ(cart.newOutfits[0][kHair], 0);
  EXPECT_EQ(cart.newOutfits[0][kHat], 841);
  // Clear empties the worn outfits along with the chosen ones but keeps the unit ids.
  cart.Clear();
  EXPECT_EQ(cart.newOutfits, ShopCart::Outfits{});
  EXPECT_EQ(cart.currentOutfits, ShopCart::Outfits{});
  EXPECT_EQ(cart.unitIds, (std::array<int64_t, 3>{1, 2, 3}));
}

// Group and colour count as separate changes, and a side equal to the worn element is free. Going
// from 620 (group 5, colour 1) to 632 (group 9, colour 3) gives two changes for 45 + 12 = 57,
// while 630 keeps colour 1 and costs 45. With nothing comparable worn, both sides are charged.
// Halves round up: 22.5 becomes 23.
TEST_F(ShopCartTest, OutfitChangesCountAndPrice) {
  const struct {
    const char* what;
    uint16_t worn;
    uint16_t chosen;
    int32_t changes;
    int32_t price;
    int32_t priceAtHalf;
  } cases[] = {
      {"another group, same colour", 620, 630, 1, 45, 23},
      {"another group and colour", 620, 632, 2, 57, 29},
      {"the same group in another colour", 620, 621, 1, 10, 5},
      {"the worn element", 620, 620, 0, 0, 0},
      {"no group", 620, 610, 1, 15, 8},
      {"nothing worn", 0, 632, 2, 57, 29},
      {"an unknown element worn", 9999, 620, 2, 37, 19},
      {"an ungrouped element worn", 610, 621, 2, 40, 20},
      {"nothing chosen", 620, 0, 0, 0, 0},
      {"an unknown element chosen", 620, 9999, 0, 0, 0},
      {"a category that is no layer", 620, 1300, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cart.currentOutfits[1][kHair] = c.worn;
    cart.newOutfits[1][kHair] = c.chosen;
    EXPECT_EQ(cart.Count(1, 0, 1), c.changes);
    int32_t count = -1;
    int32_t price = -1;
    cart.GetOutfitPrice(assortment, 1.0f, 1, kHair, count, price);
    EXPECT_EQ(count, c.changes);
    EXPECT_EQ(price, c.price);
    cart.GetOutfitPrice(assortment, 0.5f, 1, kHair, count, price);
    EXPECT_EQ(price, c.priceAtHalf);
    // No other unit has anything chosen, so the cart total equals the price of this one layer.
    EXPECT_EQ(cart.GetTotalPrice(assortment, 1.0f, 1.0f, 1.0f), c.price);
  }
  int32_t count = -1;
  int32_t price = -1;
  // Layer 13 and unit 3 each lie one past the end and must come back as zero changes.
  cart.GetOutfitPrice(assortment, 1.0f, 1, 13, count, price);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(price, 0);
  cart.GetOutfitPrice(assortment, 1.0f, 3, kHair, count, price);
  EXPECT_EQ(count, 0);
}

TEST_F(ShopCartTest, UnpricedChangesCountButCostNothing) {
  // Hat group 8 in colour 2 over nothing worn, with no price for colour 2, and hair 610 without a price.
  assortment.parts[1]->colorItems.erase(assortment.parts[1]->colorItems.begin() + 1);
  assortment.parts[1]->items.clear();
  cart.newOutfits[0][kHat] = 840;
  cart.newOutfits[0][kHair] = 610;
  int32_t count = -1;
  int32_t price = -1;
  cart.GetOutfitPrice(assortment, 1.0f, 0, kHat, count, price);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(price, 60);
  cart.GetOutfitPrice(assortment, 1.0f, 0, kHair, count, price);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(price, 0);
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{"ShopPart: ShopColorItem not found. id: 2",
                                                      "ShopPart: ShopItem not found. id: 610"}));
  // Without a face part nothing is priced.
  assortment.parts[1] = nullptr;
  EXPECT_EQ(cart.GetTotalPrice(assortment, 1.0f, 1.0f, 1.0f), 0);
}

TEST_F(ShopCartTest, TotalPrice) {
  cart.Add(0, 50001, 0);
  cart.Add(0, 50001, 0);
  cart.Add(0, 101, 0);
  cart.Add(0, 102, 0);  // not sold: adds nothing
  cart.Add(2, 7, 0);
  cart.newOutfits[0][kHair] = 632;
  cart.newOutfits[2][kHat] = 841;
  // Items give 2 x 250 + 40 = 540, faces 57 + 80 = 137 and the ability 400.
  EXPECT_EQ(cart.GetTotalPrice(assortment, 1.0f, 1.0f, 1.0f), 1077);
  // 2 x 125 + 20, 41 + 11 and 54 + 18, 300.
  EXPECT_EQ(cart.GetTotalPrice(assortment, 0.5f, 0.9f, 0.75f), 694);
  EXPECT_EQ(LinesWith(*log, "not found").size(), 2u);
}

// A group or colour of 0 is a wildcard, filled from the chosen element, or from the worn one if
// the chosen is absent or unknown. Over worn 620, group 9 alone takes colour 1 and becomes 630. If
// the filled-in colour is missing in the group, the group's first element is used, but a colour
// given explicitly must match, so group 9 in colour 2 fails.
TEST_F(ShopCartTest, SetOutfitElement) {
  const struct {
    const char* what;
    uint16_t worn;
    uint16_t chosen;
    int32_t group;
    uint8_t color;
    bool result;
    uint16_t after;
  } cases[] = {
      {"a group in the worn colour", 620, 0, 9, 0, true, 630},
      {"a colour in the worn group", 620, 0, 0, 3, true, 622},
      {"a group in the chosen colour", 620, 622, 9, 0, true, 632},
      {"a colour in the chosen group", 620, 632, 0, 1, true, 630},
      {"both given", 620, 0, 9, 3, true, 632},
      {"both wildcards: the worn element again", 620, 0, 0, 0, true, 620},
      {"no such pair: the first of the group", 620, 0, 9, 2, false, 0},
      {"the worn colour missing in the group", 621, 0, 9, 0, true, 630},
      {"an unknown worn element", 9999, 0, 5, 0, true, 620},
      {"an ungrouped worn element", 610, 0, 5, 2, true, 621},
      {"an unknown chosen element", 620, 9999, 9, 0, true, 630},
      {"a hat over nothing worn", 0, 0, 8, 0, true, 840},
      {"a category that is no layer", 620, 0, 13, 7, false, 0},
      {"no element at all", 620, 0, 77, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShopCart one(1, 2, 3);
    const size_t layer = c.group == 8 ? kHat : kHair;
    one.currentOutfits[2][layer] = c.worn;
    one.newOutfits[2][layer] = c.chosen;
    EXPECT_EQ(one.SetOutfitElement(c.group, c.color, 2), c.result);
    // On failure the layer keeps the earlier choice, so the after column of a false row isn't
    // used.
    EXPECT_EQ(one.newOutfits[2][layer], c.result ? c.after : c.chosen);
  }
  EXPECT_FALSE(cart.SetOutfitElement(9, 0, 3));
  EXPECT_EQ(cart.newOutfits, ShopCart::Outfits{});
}

// A nonzero argument names the side that goes back to the worn element, and 0 the side kept from
// the chosen one. With 620 worn and 632 chosen, group 9 returns to group 5 while colour 3 stays,
// which gives 622. A result that equals the worn element or doesn't exist is stored as 0.
TEST_F(ShopCartTest, SetOutfitColor) {
  const struct {
    const char* what;
    uint16_t worn;
    uint16_t chosen;
    int32_t group;
    uint8_t color;
    bool result;
    uint16_t after;
  } cases[] = {
      {"the group back, the colour kept", 620, 632, 9, 0, true, 622},
      {"the colour back, the group kept", 620, 632, 0, 1, true, 630},
      {"both back: the worn element gives 0", 620, 632, 9, 1, true, 0},
      {"the colour back to the worn element gives 0", 620, 621, 0, 2, true, 0},
      {"no element of the kept group in the worn colour", 621, 632, 0, 1, true, 0},
      {"an unknown worn element", 9999, 632, 9, 0, true, 0},
      {"an ungrouped worn element", 610, 632, 9, 0, true, 0},
      {"nothing worn", 0, 632, 9, 0, true, 0},
      {"nothing chosen", 620, 0, 9, 0, false, 0},
      {"an unknown chosen element", 620, 9999, 9, 0, false, 9999},
      {"an ungrouped chosen element", 620, 610, 9, 0, false, 610},
      {"no such pair", 620, 632, 9, 2, false, 632},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared per row, so the line looked for below can't come from an earlier row.
    log->lines.clear();
    ShopCart one(1, 2, 3);
    one.currentOutfits[0][kHair] = c.worn;
    one.newOutfits[0][kHair] = c.chosen;
    EXPECT_EQ(one.SetOutfitColor(c.group, c.color, 0), c.result);
    EXPECT_EQ(one.newOutfits[0][kHair], c.after);
    EXPECT_EQ(log->HasLine("ShopCart::SetOutfitColor: " + std::to_string(c.after)), c.result);
  }
  cart.newOutfits[0][kHair] = 632;
  EXPECT_FALSE(cart.SetOutfitColor(9, 0, 3));
}

// The request is little-endian: item count and entries, ability count and entries, three 64-bit
// unit ids, then 13 16-bit layers per unit. An empty cart takes 2 + 2 + 24 + 78 = 106 bytes, and
// three 4-byte entries bring the filled one to 118.
TEST_F(ShopCartTest, WritesTheBuyRequest) {
  const std::vector<uint8_t> empty = {
      0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const std::vector<uint8_t> filled = {
      // two items, ascending: 101 x 2, 50001 x 1; one ability: 7 x 3
      0x02, 0x00, 0x65, 0x00, 0x02, 0x00, 0x51, 0xC3, 0x01, 0x00, 0x01, 0x00, 0x07, 0x00, 0x03, 0x00,
      // units 0x1122334455667788, 2, -1
      0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      // unit 0: hair 632
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x02, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      // unit 1: hair 610
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x62, 0x02, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      // unit 2: hat 841
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49,
      0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  ASSERT_EQ(empty.size(), 106u);
  ASSERT_EQ(filled.size(), 118u);

  auto file = MakeIntrusive<MemoryFile>();
  ASSERT_TRUE(cart.Write(IntrusivePtr<BaseFile>(file.get())));
  EXPECT_EQ(BytesOf(*file), empty);

  ShopCart full(0x1122334455667788, 2, -1);
  // 50001 goes in first, yet the bytes must list 101 ahead of it.
  full.Add(0, 50001, 0);
  full.Add(0, 101, 0);
  full.Add(0, 101, 0);
  for (int i = 0; i < 3; ++i) full.Add(2, 7, 0);
  full.Add(1, 632, 0);
  full.Add(1, 610, 1);
  full.Add(1, 841, 2);
  full.currentOutfits[1][kHat] = 840;  // not sent
  auto written = MakeIntrusive<MemoryFile>();
  ASSERT_TRUE(full.Write(IntrusivePtr<BaseFile>(written.get())));
  EXPECT_EQ(BytesOf(*written), filled);
  EXPECT_FALSE(full.Write(nullptr));
}

}  // namespace
}  // namespace qlx::test
