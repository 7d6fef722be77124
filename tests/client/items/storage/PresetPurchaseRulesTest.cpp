/*
 * Checks the rules for buying the items a preset lacks, against a small shop built in SetUp.
 * BuildPresetPurchase turns a list of missing prototypes into a cart, limited by the free places
 * and by what the shop sells, and sets ask when the cart has items and the money covers the total.
 * The price factor is computed separately and passed in, so discounts and cart rules can be tested
 * apart. Button visibility and the reaction to a load result need no shop at all.
 */
#include "client/items/storage/PresetPurchaseRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/model/ShopAssortment.h"
#include "game/model/ShopBonus.h"
#include "game/model/ShopBonusManager.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"

namespace qlx::test::preset_purchase_rules_test {
namespace {

constexpr std::array<int64_t, 3> kUnits = {11, 12, 13};

// The mark decides whether an item can be bought: 1 keeps it out of the cart, while 0 and the
// armour's 3 are both accepted.
IntrusivePtr<ShopItem> PresetShopItem(uint16_t id, int32_t price, int32_t mark) {
  auto item = MakeIntrusive<ShopItem>();
  item->id = id;
  item->price = price;
  item->mark = mark;
  return item;
}

// The item part sells the rifle 50001 for 250, armour 10001 for 400, a medkit 20001 for 30, ammunition
// 49000 at price 0 and a silencer 50030 with mark 1.
class PresetPurchaseRules : public ::testing::Test {
 protected:
  void SetUp() override {
    auto items = MakeIntrusive<ShopPart>();
    items->items = {PresetShopItem(50001, 250, 0), PresetShopItem(10001, 400, 3),
                    PresetShopItem(20001, 30, 0), PresetShopItem(49000, 0, 0), PresetShopItem(50030, 90, 1)};
    assortment.parts = {items, MakeIntrusive<ShopPart>(), MakeIntrusive<ShopPart>()};
  }

  // A purchase without a cart reads as empty counts, so a table row can expect {} whether no cart
  // was made or an empty one.
  static ShopCart::Counts Entries(const PresetPurchase& purchase) {
    return purchase.cart ? purchase.cart->GetEntries(0, 0) : ShopCart::Counts{};
  }

  ShopAssortment assortment;
};

TEST_F(PresetPurchaseRules, ButtonsFollowTheBoughtPresets) {
  struct Row {
    int32_t owned;
    std::array<bool, 3> visible;
  };
  // Button n shows once n presets are owned, for n from 1 to 3. Owning 9 acts like 3 and -1 like
  // 0, and the buttons 0 and 4 stay hidden even with 3 and 9 owned.
  const std::vector<Row> rows = {
      {0, {false, false, false}}, {1, {true, false, false}}, {2, {true, true, false}},
      {3, {true, true, true}},    {9, {true, true, true}},   {-1, {false, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owned);
    for (int32_t button = 1; button <= 3; ++button) {
      EXPECT_EQ(row.visible[static_cast<size_t>(button - 1)], IsPresetButtonVisible(button, row.owned));
    }
  }
  EXPECT_FALSE(IsPresetButtonVisible(0, 3));
  EXPECT_FALSE(IsPresetButtonVisible(4, 9));
}

// Result 1 is the mixed case: it plays the failure sound and still changes the unit, so neither
// answer may be derived from the other.
TEST_F(PresetPurchaseRules, LoadResults) {
  struct Row {
    int32_t result;
    const char* sound;
    bool changes;
  };
  const std::vector<Row> rows = {
      {0, "/sound/exchange_complete.ogg", true},
      {1, "/sound/exchange_failed.ogg", true},
      {2, "/sound/exchange_failed.ogg", false},
      {3, "/sound/exchange_failed.ogg", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.result);
    EXPECT_EQ(row.sound, PresetLoadSound(row.result));
    EXPECT_EQ(row.changes, PresetLoadChangesUnit(row.result));
  }
}

TEST_F(PresetPurchaseRules, CartFromTheMissingList) {
  struct Row {
    const char* name;
    std::vector<uint16_t> missing;
    int32_t free;
    int64_t money;
    ShopCart::Counts entries;
    int64_t total;
    bool ask;
  };
  // With room for two, 20001 and 50001 are taken in list order and 10001 is left out: 30 + 250 =
  // 280. For 50001 and 10001 the total is 650; with 649 the cart is still filled and only ask
  // turns false, while 650 is enough. A prototype listed twice becomes one entry with count 2, so
  // 2 × 30 = 60.
  const std::vector<Row> rows = {
      {"nothing missing", {}, 5, 10000, {}, 0, false},
      {"three missing, room for two", {20001, 50001, 10001}, 2, 10000, {{20001, 1}, {50001, 1}}, 280, true},
      {"mark 1 and price 0 skipped", {50030, 49000, 10001}, 5, 10000, {{10001, 1}}, 400, true},
      {"only unsold items", {50030, 49000}, 5, 10000, {}, 0, false},
      {"unknown prototype skipped", {777, 20001}, 5, 10000, {{20001, 1}}, 30, true},
      {"no room", {20001}, 0, 10000, {}, 0, false},
      {"total above the money", {50001, 10001}, 5, 649, {{10001, 1}, {50001, 1}}, 650, false},
      {"total equal to the money", {50001, 10001}, 5, 650, {{10001, 1}, {50001, 1}}, 650, true},
      {"the same prototype twice", {20001, 20001}, 5, 10000, {{20001, 2}}, 60, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PresetPurchase purchase =
        BuildPresetPurchase(row.missing, row.free, &assortment, 1.0f, row.money, kUnits);
    EXPECT_EQ(row.entries, Entries(purchase));
    EXPECT_EQ(row.total, purchase.total);
    EXPECT_EQ(row.ask, purchase.ask);
  }
}

TEST_F(PresetPurchaseRules, CartCarriesTheUnitsAndNeverExceedsTheRoom) {
  // Two hundred wanted, three places free. The field entries counts the items, 3, and not the
  // distinct prototypes, which would be 1.
  const std::vector<uint16_t> missing(200, 20001);
  const PresetPurchase purchase = BuildPresetPurchase(missing, 3, &assortment, 1.0f, 10000, kUnits);
  ASSERT_TRUE(purchase.cart);
  EXPECT_EQ((ShopCart::Counts{{20001, 3}}), purchase.cart->GetEntries(0, 0));
  EXPECT_EQ(3, purchase.entries);
  EXPECT_EQ(kUnits, purchase.cart->unitIds);
}

TEST_F(PresetPurchaseRules, NoAssortmentNoQuestion) {
  const PresetPurchase purchase = BuildPresetPurchase({20001}, 5, nullptr, 1.0f, 10000, kUnits);
  EXPECT_FALSE(purchase.cart);
  EXPECT_FALSE(purchase.ask);
}

TEST_F(PresetPurchaseRules, ItemDiscountApplied) {
  ShopBonusManager bonuses;
  // This bonus comes first in the list and has to be passed over: only the one of kind 0 lowers
  // item prices, by 20 percent, hence 0.8.
  auto outfitDiscount = MakeIntrusive<ShopBonus>();
  outfitDiscount->kind = 1;
  outfitDiscount->value = 50;
  outfitDiscount->expiry = std::numeric_limits<int64_t>::max();
  auto itemDiscount = MakeIntrusive<ShopBonus>();
  itemDiscount->kind = 0;
  itemDiscount->value = 20;
  itemDiscount->expiry = std::numeric_limits<int64_t>::max();
  bonuses.bonuses = {outfitDiscount, itemDiscount};

  const float factor = PresetPriceFactor(&bonuses);
  EXPECT_FLOAT_EQ(0.8f, factor);
  EXPECT_FLOAT_EQ(1.0f, PresetPriceFactor(nullptr));

  // 250 × 0.8 = 200 and 400 × 0.8 = 320.
  const PresetPurchase purchase = BuildPresetPurchase({50001, 10001}, 5, &assortment, factor, 520, kUnits);
  // The total equals the money exactly. At full price it would be 650, and the question would not
  // be asked.
  EXPECT_EQ(520, purchase.total);
  EXPECT_TRUE(purchase.ask);
}

}  // namespace
}  // namespace qlx::test::preset_purchase_rules_test
