/*
 * Tests the check that decides whether one more unit of a shop item may go into the cart. A table
 * pairs a filled-in CartAddContext with the answer wanted from CartAddRules::Check: nothing when
 * the item may be added, otherwise a refusal made of a text key and an argument. Contexts start
 * from a base that passes and are changed by a small lambda, so a case shows just the values that
 * matter to it. Several cases break two or more rules at once, which pins down the order in which
 * the checks answer.
 */
#include "client/items/shop/CartAddRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qlx::test::cart_add_rules_test {
namespace {

// Expected text keys, compared character for character with the refusal's key, so their exact
// spelling matters.
constexpr std::string_view kMoney = "$hierarchy.Screen.Shop.ErrorNotEnoughtMoney";
constexpr std::string_view kSpace = "$hierarchy.Screen.Shop.ErrorNotEnoughtSpace";
constexpr std::string_view kLowLevel = "$hierarchy.Screen.Shop.ErrorLowLevel";
constexpr std::string_view kClanOut = "$hierarchy.Screen.Shop.ErrorRequiredClanOut";
constexpr std::string_view kClanIn = "$hierarchy.Screen.Shop.ErrorRequiredClanIn";
constexpr std::string_view kLeader = "$hierarchy.Screen.Shop.ErrorRequiredClanLeader";
constexpr std::string_view kReqLevel = "$hierarchy.Screen.Shop.ErrorRequiredLevel";
constexpr std::string_view kMaximum = "$hierarchy.Screen.Shop.ErrorMaxLimitExceeded";

// A stuff item every check lets through: money 100, nothing in the cart, ten free slots, level 10.
CartAddContext CartStuffBase() {
  CartAddContext c;
  c.money = 100;
  c.price = 10;
  c.freeSlots = 10;
  c.part = kCartStuffPart;
  c.level = 10;
  // With this true a case may lower the level alone and still pass; the novice refusal needs a low
  // level and no unit that may use the item.
  c.anyUnitMayUse = true;
  return c;
}

// An ability of value 10 without clan, level or maximum requirement.
CartAddContext CartAbilityBase() {
  CartAddContext c = CartStuffBase();
  c.part = kCartAbilityPart;
  // An ability without a prototype is refused, so the clan, level and maximum cases need this set.
  c.abilityFound = true;
  // The value one unit adds, counted against maxValue: 85 owned plus one unit in the cart plus the
  // new one makes 85 + 10 + 10 = 105, over a maximum of 100.
  c.amount = 10;
  return c;
}

// An empty expected means the item may be added. A refusal with default key and argument is a
// different outcome: refused, with no text to show.
struct CartAddCase {
  std::string name;
  CartAddContext context;
  std::optional<CartAddRefusal> expected;
};

// Takes the context by value, so the change lands in a private copy and a case can be written as
// one expression.
template <typename F>
CartAddContext CartWith(CartAddContext c, F change) {
  change(c);
  return c;
}

TEST(CartAddRules, FirstFailingCheckAnswers) {
  const CartAddRefusal money{kMoney, {}};
  const CartAddRefusal space{kSpace, {}};
  const CartAddRefusal lowLevel{kLowLevel, {}};
  // For stuff the order is money, storage, novice level; for abilities money comes before the
  // prototype, and clan before required level before maximum. The large-total case uses the base
  // price: 5'000'000'000 + 10 exceeds 5'000'000'009 by one, which needs sums wider than 32 bits.
  // Storage compares the stuff units already in the cart with the free slots, so 2 in 2 refuses
  // and 1 in 2 passes.
  const std::vector<CartAddCase> cases = {
      {"money: 90 + 10 of 100 passes", CartWith(CartStuffBase(), [](auto& c) { c.cartTotal = 90; }),
       std::nullopt},
      {"money: 90 + 11 of 100", CartWith(CartStuffBase(), [](auto& c) { c.cartTotal = 90, c.price = 11; }),
       money},
      {"money speaks before space and level",
       CartWith(CartStuffBase(),
                [](auto& c) { c.cartTotal = 95, c.freeSlots = 0, c.level = 1, c.anyUnitMayUse = false; }),
       money},
      {"money: large cart total",
       CartWith(CartStuffBase(), [](auto& c) { c.cartTotal = 5'000'000'000, c.money = 5'000'000'009; }),
       money},
      {"space: 2 stuff in 2 slots, stuff",
       CartWith(CartStuffBase(), [](auto& c) { c.freeSlots = 2, c.stuffUnitsInCart = 2; }), space},
      {"space: 1 stuff in 2 slots, stuff passes",
       CartWith(CartStuffBase(), [](auto& c) { c.freeSlots = 2, c.stuffUnitsInCart = 1; }), std::nullopt},
      {"space: 2 stuff in 2 slots, ability passes",
       CartWith(CartAbilityBase(), [](auto& c) { c.freeSlots = 2, c.stuffUnitsInCart = 2; }), std::nullopt},
      {"space speaks before level",
       CartWith(CartStuffBase(), [](auto& c) { c.freeSlots = 0, c.level = 5, c.anyUnitMayUse = false; }),
       space},
      {"novice: level 5, nobody may use",
       CartWith(CartStuffBase(), [](auto& c) { c.level = 5, c.anyUnitMayUse = false; }), lowLevel},
      {"novice: level 6 passes",
       CartWith(CartStuffBase(), [](auto& c) { c.level = 6, c.anyUnitMayUse = false; }), std::nullopt},
      {"novice: administrator passes",
       CartWith(CartStuffBase(), [](auto& c) { c.level = 5, c.admin = true, c.anyUnitMayUse = false; }),
       std::nullopt},
      {"novice: level 5, a unit may use", CartWith(CartStuffBase(), [](auto& c) { c.level = 5; }),
       std::nullopt},
      {"novice: no test for abilities",
       CartWith(CartAbilityBase(), [](auto& c) { c.level = 1, c.anyUnitMayUse = false; }), std::nullopt},
      {"ability: no prototype, silent", CartWith(CartAbilityBase(), [](auto& c) { c.abilityFound = false; }),
       CartAddRefusal{}},
      {"ability: no prototype after money",
       CartWith(CartAbilityBase(), [](auto& c) { c.abilityFound = false, c.price = 101; }), money},
      {"clan out: with a clan",
       CartWith(CartAbilityBase(), [](auto& c) { c.requiredClan = 65535, c.clanId = 12; }),
       CartAddRefusal{kClanOut, {}}},
      {"clan out: without a clan passes",
       CartWith(CartAbilityBase(), [](auto& c) { c.requiredClan = 65535; }), std::nullopt},
      {"clan in: without a clan", CartWith(CartAbilityBase(), [](auto& c) { c.requiredClan = 1; }),
       CartAddRefusal{kClanIn, {}}},
      {"clan in: with a clan passes",
       CartWith(CartAbilityBase(), [](auto& c) { c.requiredClan = 1, c.clanId = 3; }), std::nullopt},
      {"leader: role 3",
       CartWith(CartAbilityBase(), [](auto& c) { c.requiredClan = 2, c.clanId = 3, c.clanRole = 3; }),
       CartAddRefusal{kLeader, {}}},
      {"leader: role 7 passes",
       CartWith(CartAbilityBase(), [](auto& c) { c.requiredClan = 2, c.clanId = 3, c.clanRole = 7; }),
       std::nullopt},
      {"clan speaks before level",
       CartWith(CartAbilityBase(), [](auto& c) { c.requiredClan = 1, c.requiredLevel = 30; }),
       CartAddRefusal{kClanIn, {}}},
      {"level: 9 below 10", CartWith(CartAbilityBase(), [](auto& c) { c.level = 9, c.requiredLevel = 10; }),
       CartAddRefusal{kReqLevel, 10}},
      {"level: 10 of 10 passes", CartWith(CartAbilityBase(), [](auto& c) { c.requiredLevel = 10; }),
       std::nullopt},
      {"level speaks before maximum",
       CartWith(CartAbilityBase(),
                [](auto& c) { c.level = 9, c.requiredLevel = 10, c.maxValue = 1, c.ownedValue = 85; }),
       CartAddRefusal{kReqLevel, 10}},
      {"maximum: 85 owned, first unit passes",
       CartWith(CartAbilityBase(), [](auto& c) { c.maxValue = 100, c.ownedValue = 85; }), std::nullopt},
      {"maximum: 85 owned, second unit",
       CartWith(CartAbilityBase(), [](auto& c) { c.maxValue = 100, c.ownedValue = 85, c.unitsInCart = 1; }),
       CartAddRefusal{kMaximum, 100}},
      {"maximum: exactly 100 passes",
       CartWith(CartAbilityBase(), [](auto& c) { c.maxValue = 100, c.ownedValue = 80, c.unitsInCart = 1; }),
       std::nullopt},
      {"maximum 0 never refuses",
       CartWith(CartAbilityBase(), [](auto& c) { c.ownedValue = 900, c.unitsInCart = 50; }), std::nullopt},
      // 1000 x 70 wraps to 4464 in 16 bits, which would pass.
      {"maximum: product beyond 16 bits",
       CartWith(CartAbilityBase(), [](auto& c) { c.amount = 1000, c.unitsInCart = 70, c.maxValue = 50000; }),
       CartAddRefusal{kMaximum, 50000}},
      {"face part: no money left",
       CartWith(CartStuffBase(), [](auto& c) { c.part = kCartFacePart, c.price = 101; }), money},
      {"face part: full storage passes",
       CartWith(CartStuffBase(), [](auto& c) { c.part = kCartFacePart, c.freeSlots = 0; }), std::nullopt},
  };
  for (const CartAddCase& c : cases) {
    const std::optional<CartAddRefusal> got = CartAddRules::Check(c.context);
    // Stops the test on a mismatch, because the lines below read both optionals; after it they are
    // either both filled or both empty.
    ASSERT_EQ(c.expected.has_value(), got.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(c.expected->key, got->key) << c.name;
    // The argument carries the number for the text, such as 10 for a required level of 10;
    // refusals without a number keep the default.
    EXPECT_EQ(c.expected->argument, got->argument) << c.name;
  }
}

}  // namespace
}  // namespace qlx::test::cart_add_rules_test
