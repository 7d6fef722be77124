/*
 * Pins the rules behind a grid of shop tiles: how one integer key carries an id, a group or a
 * colour, which tiles show and in what order, which ones relate to the selected item, and how
 * prices and the grid are worked out. The tests share no fixture or state, so their order does not
 * matter. Most loop over a local table and stream the case into the failure message, so a new case
 * is one more row.
 */
#include "client/items/shop/ShopTileRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qlx::test::shop_tile_rules_test {
namespace {

// Colours start at 1'000'000 and groups at 2'000'000; the smaller keys here are plain ids.
// 1'000'256 lies past the last colour, 255, yet still decodes as a colour, with its value wrapped
// to 0.
TEST(ShopTileRules, KeysEncodeAndDecodeByRange) {
  EXPECT_EQ(2'000'007, ShopGroupKey(7));
  EXPECT_EQ(1'000'000, ShopColorKey(0));
  EXPECT_EQ(1'000'255, ShopColorKey(255));
  struct Case {
    int64_t key;
    ShopTileKind kind;
    int32_t value;
  };
  const std::vector<Case> cases = {
      {1001, ShopTileKind::kId, 1001},      {65535, ShopTileKind::kId, 65535},
      {2'000'007, ShopTileKind::kGroup, 7}, {2'000'000, ShopTileKind::kGroup, 0},
      {1'000'000, ShopTileKind::kColor, 0}, {1'000'255, ShopTileKind::kColor, 255},
      {1'000'256, ShopTileKind::kColor, 0}, {999'999, ShopTileKind::kId, 999'999},
  };
  for (const Case& c : cases) {
    const ShopTileKey decoded = DecodeShopKey(c.key);
    EXPECT_EQ(c.kind, decoded.kind) << c.key;
    EXPECT_EQ(c.value, decoded.value) << c.key;
  }
}

// The result holds indices, not marks: for 0 5 2 5 the two fives come first in list order, 1 then
// 3, then index 2, then index 0. Marks outside 0 to 5 drop out, so the result can be shorter than
// the input.
TEST(ShopTileRules, BucketsRunFromMarkFiveDownInListOrder) {
  struct Case {
    std::string name;
    std::vector<int32_t> marks;
    std::vector<int32_t> order;
  };
  const std::vector<Case> cases = {
      {"marks 0 5 2 5", {0, 5, 2, 5}, {1, 3, 2, 0}},
      {"every mark", {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}},
      {"dropped tiles", {-1, 3, 7, 3, -1}, {1, 3}},
      {"none", {}, {}},
      // Element tiles first, then the colour tiles of the same marks.
      {"elements before colours", {2, 0, /*colours*/ 0, 2}, {0, 3, 1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.order, ShopBucketOrder(c.marks)) << c.name;
}

// Mark 1 is the warned one. Unlocking reveals a warned item but not a warned group, which needs
// the admin flag.
TEST(ShopTileRules, WarnedEntriesShowByKind) {
  struct Case {
    std::string name;
    ShopEntryKind kind;
    int32_t mark;
    bool admin;
    bool unlocked;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"plain item", ShopEntryKind::kItem, 0, false, false, true},
      {"hot item", ShopEntryKind::kItem, 3, false, false, true},
      {"warned item", ShopEntryKind::kItem, 1, false, false, false},
      {"warned item, admin", ShopEntryKind::kItem, 1, true, false, true},
      {"warned item, unlocked", ShopEntryKind::kItem, 1, false, true, true},
      {"warned group", ShopEntryKind::kFaceGroup, 1, false, true, false},
      {"warned group, admin", ShopEntryKind::kFaceGroup, 1, true, false, true},
      {"plain group", ShopEntryKind::kFaceGroup, 4, false, false, true},
      {"warned colour", ShopEntryKind::kColor, 1, false, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.shown, IsShopEntryShown(c.kind, c.mark, c.admin, c.unlocked)) << c.name;
}

TEST(ShopTileRules, FarAboveOnlyForPlainItemsOfOthers) {
  // A level-3 player and an item of level 30: not usable at level 23.
  EXPECT_TRUE(IsShopItemFarAbove(false, 0, false));
  // Each of these calls changes one argument of the call above, so any one of the three is enough
  // to turn the result off.
  EXPECT_FALSE(IsShopItemFarAbove(false, 2, false));
  EXPECT_FALSE(IsShopItemFarAbove(true, 0, false));
  EXPECT_FALSE(IsShopItemFarAbove(false, 0, true));
}

TEST(ShopTileRules, SelectorLinksWeaponsWithAmmunitionAndUpgrades) {
  const ShopRelationItem rifle{50001, 1, {49000, 49001}, 0};
  const ShopRelationItem ammunition{49000, 4, {}, 0};
  const ShopRelationItem otherAmmunition{49100, 4, {}, 0};
  const ShopRelationItem silencer{50030, 7, {}, 50001};
  const ShopRelationItem foreignUpgrade{50040, 7, {}, 52001};
  const ShopRelationItem medkit{20001, 3, {}, 0};
  const ShopRelationItem nothing{};
  struct Case {
    std::string name;
    // References avoid copies, so the items above must outlive the table.
    const ShopRelationItem& tile;
    const ShopRelationItem& selected;
    bool related;
  };
  // The link is found from either side: 49000 is in the rifle's ammunition list, and the
  // silencer's last field names the rifle's id, 50001. Both directions are listed because tile and
  // selection can swap roles.
  const std::vector<Case> cases = {
      {"ammunition of the selected rifle", ammunition, rifle, true},
      {"rifle of the selected ammunition", rifle, ammunition, true},
      {"other ammunition", otherAmmunition, rifle, false},
      {"rifle of other ammunition", rifle, otherAmmunition, false},
      {"upgrade of the selected rifle", silencer, rifle, true},
      {"rifle of the selected upgrade", rifle, silencer, true},
      {"upgrade of another weapon", foreignUpgrade, rifle, false},
      {"unrelated kinds", medkit, rifle, false},
      {"rifle beside itself", rifle, rifle, false},
      {"nothing selected", ammunition, nothing, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.related, IsShopRelated(c.tile, c.selected)) << c.name;
}

TEST(ShopTileRules, PriceTagTurnsRedPastTheMoney) {
  // The first two arguments are added and compared with the third: 90 + 10 just fits into 100,
  // while 90 + 20 does not. Only the first two colours of the tag change.
  EXPECT_EQ(u"#{!0xFFFFFF00!0xFFFFFF00!0xFFFFFFFF!0xFFFFFFFF}", ShopPriceTag(90, 10, 100));
  EXPECT_EQ(u"#{!0xFFFF3333!0xFFFF3333!0xFFFFFFFF!0xFFFFFFFF}", ShopPriceTag(90, 20, 100));
  EXPECT_EQ(u"#{!0xFFFFFF00!0xFFFFFF00!0xFFFFFFFF!0xFFFFFFFF}", ShopPriceTag(0, 0, 0));
  EXPECT_EQ(u"#{!0xFFFF3333!0xFFFF3333!0xFFFFFFFF!0xFFFFFFFF}", ShopPriceTag(0, 1, 0));
}

TEST(ShopTileRules, DiscountPercentRoundsBelowTheThreshold) {
  struct Case {
    float factor;
    std::optional<int32_t> percent;
  };
  // No value means no discount, which differs from 0 percent: 0.998 is already a discount, but its
  // 0.2 percent comes out as 0.
  const std::vector<Case> cases = {
      {1.0f, std::nullopt}, {0.999f, std::nullopt}, {0.998f, 0}, {0.75f, 25}, {0.7f, 30}, {0.01f, 99}};
  for (const Case& c : cases) EXPECT_EQ(c.percent, ShopDiscountPercent(c.factor)) << c.factor;
}

TEST(ShopTileRules, GridGeometryFollowsTheScreen) {
  const ShopGridGeometry stuff = ShopGridGeometryOf(0, 1024.0f, 768.0f);
  EXPECT_EQ(5, stuff.columns);
  EXPECT_EQ(8, stuff.rows);
  EXPECT_FLOAT_EQ(65.0f, stuff.cellHeight);
  EXPECT_FLOAT_EQ(329.0f, stuff.halfWidth);
  // Half the height of the rows less 4: 8 * 65 / 2 - 4 = 256, and for the taller cells below 7 *
  // 78 / 2 - 4 = 269. In both cases frameY is 193 less than that.
  EXPECT_FLOAT_EQ(256.0f, stuff.halfHeight);
  EXPECT_FLOAT_EQ(-163.0f, stuff.frameX);
  EXPECT_FLOAT_EQ(63.0f, stuff.frameY);
  const ShopGridGeometry face = ShopGridGeometryOf(1, 1024.0f, 768.0f);
  EXPECT_EQ(5, face.columns);
  EXPECT_EQ(7, face.rows);
  EXPECT_FLOAT_EQ(78.0f, face.cellHeight);
  EXPECT_FLOAT_EQ(269.0f, face.halfHeight);
  EXPECT_FLOAT_EQ(76.0f, face.frameY);
  const ShopGridGeometry large = ShopGridGeometryOf(2, 1280.0f, 1024.0f);
  EXPECT_EQ(7, large.columns);
  EXPECT_EQ(10, large.rows);
  // A screen too small for one cell must give zero counts, not negative ones.
  const ShopGridGeometry tiny = ShopGridGeometryOf(0, 300.0f, 100.0f);
  EXPECT_EQ(0, tiny.columns);
  EXPECT_EQ(0, tiny.rows);
}

}  // namespace
}  // namespace qlx::test::shop_tile_rules_test
