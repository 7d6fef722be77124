/*
 * Judges one addition to the cart from values the caller has already gathered, so it reads no
 * player or screen itself. Only ability offers reach the clan, level and maximum tests; a face is
 * through after money and space.
 */
#include "client/items/shop/CartAddRules.h"

namespace qlx {

std::optional<CartAddRefusal> CartAddRules::Check(const CartAddContext& c) {
  // Spending the last coin is allowed: 90 in the cart plus a price of 10 passes with 100.
  if (c.cartTotal + c.price > c.money)
    return CartAddRefusal{"$hierarchy.Screen.Shop.ErrorNotEnoughtMoney", {}};
  // Only stuff takes a new slot, yet a cart already over the free slots refuses the other parts
  // too.
  const int64_t stuffAfter = int64_t{c.stuffUnitsInCart} + (c.part == kCartStuffPart ? 1 : 0);
  if (stuffAfter > c.freeSlots) return CartAddRefusal{"$hierarchy.Screen.Shop.ErrorNotEnoughtSpace", {}};
  if (c.part == kCartStuffPart) {
    if (c.level < kCartNoviceLevel && !c.admin && !c.anyUnitMayUse)
      return CartAddRefusal{"$hierarchy.Screen.Shop.ErrorLowLevel", {}};
    return std::nullopt;
  }
  if (c.part != kCartAbilityPart) return std::nullopt;
  if (!c.abilityFound) return CartAddRefusal{};
  if (c.requiredClan == kCartClanOut && c.clanId != 0)
    return CartAddRefusal{"$hierarchy.Screen.Shop.ErrorRequiredClanOut", {}};
  if (c.requiredClan == kCartClanIn && c.clanId == 0)
    return CartAddRefusal{"$hierarchy.Screen.Shop.ErrorRequiredClanIn", {}};
  if (c.requiredClan == kCartClanLeader && c.clanRole != kCartLeaderRole)
    return CartAddRefusal{"$hierarchy.Screen.Shop.ErrorRequiredClanLeader", {}};
  if (c.level < c.requiredLevel)
    return CartAddRefusal{"$hierarchy.Screen.Shop.ErrorRequiredLevel", c.requiredLevel};
  // Computed in 64 bits: the product of amount and units in the cart may pass 16 bits.
  if (c.maxValue != 0 &&
      int64_t{c.amount} + int64_t{c.amount} * c.unitsInCart + c.ownedValue > int64_t{c.maxValue})
    return CartAddRefusal{"$hierarchy.Screen.Shop.ErrorMaxLimitExceeded", c.maxValue};
  // Amount 5, two units in the cart and 10 owned give 5 + 10 + 10 = 25, which passes a maximum of
  // 25 and fails at 24.
  return std::nullopt;
}

}  // namespace qlx
