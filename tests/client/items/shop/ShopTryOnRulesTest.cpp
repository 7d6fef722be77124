/*
 * Checks what selecting a shop tile puts on the previewed figure, and when adding an element must
 * warn that it replaces a timed one. The group and colour tests pass three sources, the worn
 * outfit, the tried-on layers and the cart, and compare a whole result: layer, element, whether
 * add is enabled and whether the cart holds the choice. Element data comes from a fixture folder,
 * and 0 in a layer means nothing is there.
 */
#include "client/items/shop/ShopTryOnRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/model/UnitFaceRepository.h"

namespace qlx::test::shop_try_on_rules_test {
namespace {

constexpr int32_t kHair = 6;
constexpr int32_t kHat = 8;
// A day in units of 100 nanoseconds: 86'400 seconds times 10'000'000. Expiry times and kNow must
// use the same unit.
constexpr int64_t kDay = 864'000'000'000;
constexpr int64_t kNow = 133'000'000'000'000'000;

// Hair 620/621 (group 5, colours 1 and 2), 630/631 (group 9, colours 1 and 2); hats 810 (remover), 840,
// 850, 860 (permanent); 900 without a layer, 1300 in layer 13.
class ShopTryOnRulesTest : public testing::Test {
 protected:
  // The path is relative, so the tests depend on the directory they are started from.
  void SetUp() override {
    UnitFaceRepository::Instance().SetOutfitFolderForTest("tests/client/items/shop/fixtures/tryon/");
  }
};

struct TryOnCase {
  std::string name;
  uint16_t wornHair = 0;
  uint16_t triedHair = 0;
  uint16_t cartHair = 0;
  std::optional<ShopTryOnResult> expected;
};

// A group tile keeps the colour of the current hair and swaps the group: 631 has colour 2, so
// group 5 gives 621. A tried-on element takes precedence over the worn one, and add is disabled
// when the outcome is what is already worn. The cart flag matches by group, so 620 in the cart
// counts although 621 is shown.
TEST_F(ShopTryOnRulesTest, GroupTileTriesOnTheReferenceColour) {
  const std::vector<TryOnCase> cases = {
      {"red hair of group 9 worn, group 5", 631, 0, 0, ShopTryOnResult{kHair, 621, true, false}},
      {"red hair of group 9 worn, group 9", 631, 0, 0, ShopTryOnResult{kHair, 631, false, false}},
      {"tried-on colour 1 wins over worn red", 631, 630, 0, ShopTryOnResult{kHair, 620, true, false}},
      {"nothing worn or tried: no change", 0, 0, 0, ShopTryOnResult{kHair, 0, true, false}},
      {"group 5 chosen in the cart", 631, 0, 620, ShopTryOnResult{kHair, 621, true, true}},
  };
  // Runs parallel to the cases by index, so a new case needs its group here at the same position.
  const std::vector<int32_t> groups = {5, 9, 5, 5, 5};
  for (size_t i = 0; i < cases.size(); ++i) {
    const TryOnCase& c = cases[i];
    UnitOutfit outfit;
    outfit.permanentElements[kHair] = c.wornHair;
    UnitOutfit::LayerIds tried{};
    tried[kHair] = c.triedHair;
    UnitOutfit::LayerIds cart{};
    cart[kHair] = c.cartHair;
    EXPECT_EQ(c.expected, ShopTryOnRules::SelectGroup(groups[i], outfit, tried, cart)) << c.name;
  }
}

// The mirror of the group test: the group stays and the colour becomes 2. Here the cart flag
// matches by colour, so 621 counts although 631 is shown.
TEST_F(ShopTryOnRulesTest, ColourTileSwitchesTheTriedOnGroup) {
  const std::vector<TryOnCase> cases = {
      {"group 5 tried on, red", 630, 620, 0, ShopTryOnResult{kHair, 621, true, false}},
      {"group 9 worn, red", 630, 0, 0, ShopTryOnResult{kHair, 631, true, false}},
      {"red worn: add stays disabled", 631, 0, 0, ShopTryOnResult{kHair, 631, false, false}},
      {"red chosen in the cart", 630, 0, 621, ShopTryOnResult{kHair, 631, true, true}},
      {"nothing worn or tried: no change", 0, 0, 0, ShopTryOnResult{kHair, 0, true, false}},
  };
  for (const TryOnCase& c : cases) {
    UnitOutfit outfit;
    outfit.permanentElements[kHair] = c.wornHair;
    UnitOutfit::LayerIds tried{};
    tried[kHair] = c.triedHair;
    UnitOutfit::LayerIds cart{};
    cart[kHair] = c.cartHair;
    EXPECT_EQ(c.expected, ShopTryOnRules::SelectColor(2, outfit, tried, cart)) << c.name;
  }
}

// An empty optional is not the same as a result with element 0, which the tests above expect when
// a valid layer has nothing in it.
TEST_F(ShopTryOnRulesTest, TilesWithoutAnOutfitLayerEndTheHandling) {
  const UnitOutfit outfit;
  const UnitOutfit::LayerIds none{};
  EXPECT_EQ(std::nullopt, ShopTryOnRules::SelectGroup(13, outfit, none, none));
  EXPECT_EQ(std::nullopt, ShopTryOnRules::SelectGroup(40, outfit, none, none));
  EXPECT_EQ(std::nullopt, ShopTryOnRules::SelectGroup(77, outfit, none, none));
  EXPECT_EQ(std::nullopt, ShopTryOnRules::SelectColor(13, outfit, none, none));
  EXPECT_EQ(std::nullopt, ShopTryOnRules::SelectColor(99, outfit, none, none));
  EXPECT_EQ(std::nullopt, ShopTryOnRules::SelectElement(900, outfit, false));
  EXPECT_EQ(std::nullopt, ShopTryOnRules::SelectElement(1300, outfit, false));
  EXPECT_EQ(std::nullopt, ShopTryOnRules::SelectElement(4242, outfit, false));
}

// Wearing the element outranks the cart: with 840 worn both flags are false even when the cart
// argument is true. Unlike the group and colour tiles, an element already in the cart disables
// add.
TEST_F(ShopTryOnRulesTest, ElementTileButtons) {
  UnitOutfit wearing;
  wearing.temporaryElements[kHat] = 840;
  wearing.expiryTimes[kHat] = kNow + 30 * kDay;
  const UnitOutfit bare;
  EXPECT_EQ((ShopTryOnResult{kHat, 840, true, false}), ShopTryOnRules::SelectElement(840, bare, false));
  EXPECT_EQ((ShopTryOnResult{kHat, 840, false, true}), ShopTryOnRules::SelectElement(840, bare, true));
  EXPECT_EQ((ShopTryOnResult{kHat, 840, false, false}), ShopTryOnRules::SelectElement(840, wearing, false));
  EXPECT_EQ((ShopTryOnResult{kHat, 840, false, false}), ShopTryOnRules::SelectElement(840, wearing, true));
}

// Plain TEST with a suite name of its own, because GoogleTest does not allow TEST and TEST_F to
// share one. Stepping back from 0 must give 7, not -1.
TEST(ShopTryOnRules, RotateWrapsWithinEightDirections) {
  struct Case {
    int32_t from;
    bool forward;
    int32_t to;
  };
  const std::vector<Case> cases = {{7, true, 0}, {0, false, 7}, {3, true, 4}, {3, false, 2}, {6, true, 7}};
  for (const Case& c : cases)
    EXPECT_EQ(c.to, ShopTryOnRules::RotateDirection(c.from, c.forward)) << c.from << " " << c.forward;
}

TEST_F(ShopTryOnRulesTest, ReplacementWarningTable) {
  struct Case {
    std::string name;
    uint16_t added;
    uint16_t timed;
    int64_t expiry;
    uint16_t permanent;
    uint16_t replaced;
  };
  // The time left decides: 8000 days still ask, exactly 8001 no longer do. An expired element has
  // a negative rest, which is below the limit, so it asks too. The warning concerns timed
  // elements, hence 0 for a hat that is only permanent.
  const std::vector<Case> cases = {
      {"30 days left: ask", 840, 850, kNow + 30 * kDay, 0, 850},
      {"9000 days left: none", 840, 850, kNow + 9000 * kDay, 0, 0},
      {"8000 days left: ask", 840, 850, kNow + 8000 * kDay, 0, 850},
      {"exactly 8001 days: none", 840, 850, kNow + 8001 * kDay, 0, 0},
      {"permanent hat only: none", 840, 0, 0, 860, 0},
      {"remover: none", 840, 810, kNow + 30 * kDay, 0, 0},
      {"expired: ask", 840, 850, kNow - kDay, 0, 850},
      {"unknown timed element: none", 840, 4242, kNow + kDay, 0, 0},
      {"added without a layer: none", 900, 850, kNow + kDay, 0, 0},
      {"added in layer 13: none", 1300, 850, kNow + kDay, 0, 0},
      {"far expiry: none", 840, 850, INT64_MAX, 0, 0},
  };
  for (const Case& c : cases) {
    UnitOutfit outfit;
    outfit.temporaryElements[kHat] = c.timed;
    outfit.expiryTimes[kHat] = c.expiry;
    outfit.permanentElements[kHat] = c.permanent;
    EXPECT_EQ(c.replaced, ShopTryOnRules::ReplacedElement(outfit, c.added, kNow)) << c.name;
    // The warning must agree with the replaced element in each case, 0 standing for none.
    EXPECT_EQ(c.replaced != 0, ShopTryOnRules::NeedsReplacementWarning(outfit, c.added, kNow)) << c.name;
  }
}

}  // namespace
}  // namespace qlx::test::shop_try_on_rules_test
