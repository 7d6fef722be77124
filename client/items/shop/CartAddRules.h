#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qlx {

// The shop parts an addition can come from.
inline constexpr int32_t kCartStuffPart = 0;
inline constexpr int32_t kCartFacePart = 1;
inline constexpr int32_t kCartAbilityPart = 2;

// What the cart rules read of the player, the cart and the offer; the screen fills it.
struct CartAddContext {
  int64_t money = 0;
  int64_t cartTotal = 0;
  int32_t price = 0;  // after the part's discount
  int32_t freeSlots = 0;
  int32_t stuffUnitsInCart = 0;
  int32_t part = kCartStuffPart;
  int32_t level = 0;
  bool admin = false;
  uint16_t clanId = 0;
  int32_t clanRole = 0;
  bool anyUnitMayUse = false;  // stuff: the stuff-status test passes for one of the units
  // Ability part.
  bool abilityFound = false;
  uint16_t requiredClan = 0;
  int32_t requiredLevel = 0;
  int32_t amount = 0;
  int32_t maxValue = 0;
  int64_t ownedValue = 0;   // the player's current value of the ability's kind
  int32_t unitsInCart = 0;  // units of this ability already in the cart
};

// A refused addition: the message key (empty: refused without a message) and its number, if any.
struct CartAddRefusal {
  std::string_view key;
  std::optional<int64_t> argument;
  bool operator==(const CartAddRefusal&) const = default;
};

inline constexpr int32_t kCartNoviceLevel = 6;
inline constexpr uint16_t kCartClanOut = 0xFFFF;
inline constexpr uint16_t kCartClanIn = 1;
inline constexpr uint16_t kCartClanLeader = 2;
inline constexpr int32_t kCartLeaderRole = 7;

// The checks for adding a plain item, in order: money, space, novice (stuff), prototype, clan, level
// and maximum (ability). The first that fails answers; none passes.
class CartAddRules {
 public:
  static std::optional<CartAddRefusal> Check(const CartAddContext& context);
};

}  // namespace qlx
