/*
 * Decides from plain values, with no state kept, whether a unit may be edited, which status text
 * and portrait it gets and which weapon the tutorial points at. The answer of Editable is passed
 * back into InventoryStatusText, so both must be given the same facts.
 */
#include "client/items/inventory/InventoryEditRules.h"

#include <array>

namespace qlx {

namespace {

// Rank of weapon types 0..10 for the tutorial suggestion; other types rank 0.
constexpr std::array<int32_t, 11> kInventoryWeaponRank = {2, 4, 5, 6, 7, 1, 3, 0, 0, 0, 0};

int32_t InventoryWeaponRank(int32_t weaponType) {
  if (weaponType < 0 || weaponType >= static_cast<int32_t>(kInventoryWeaponRank.size())) return 0;
  return kInventoryWeaponRank[static_cast<size_t>(weaponType)];
}

}  // namespace

bool Editable(const InventoryUnitFacts& facts) {
  if (!facts.battleRunning) return true;
  // Points equal to the cost are enough: 5 points against a cost of 5 still allow editing.
  return facts.battleUnitExists && facts.hitPoints >= 1 && !facts.exchangeUnit &&
         facts.ownerId == facts.turnPlayerId && facts.actionPoints >= facts.actionCost;
}

std::u16string InventoryStatusText(const InventoryUnitFacts& facts, bool editable, bool overloaded) {
  std::u16string text;
  if (overloaded) text = u"$hierarchy.Screen.Inventory.Overloaded\n\n";
  if (editable) return text;
  // An exchange unit that cannot be edited on its owner's turn gets no reason, only the overload
  // line if there is one.
  if (facts.battleRunning && facts.turnPlayerId != facts.ownerId) {
    text += u"$hierarchy.Screen.Inventory.ViewOnly1";
  } else if (!facts.exchangeUnit) {
    text += u"$hierarchy.Screen.Inventory.ViewOnly2";
  }
  return text;
}

InventoryPortrait InventoryPortraitOf(bool hasUnit, bool battleRunning, bool battleUnitExists,
                                      int32_t hitPoints) {
  if (!hasUnit || (battleRunning && !battleUnitExists)) return InventoryPortrait::kEmpty;
  return battleRunning && hitPoints < 1 ? InventoryPortrait::kGrave : InventoryPortrait::kFace;
}

std::optional<int64_t> SuggestWeapon(int64_t slot1Id, uint16_t slot1Prototype, int64_t slot2Id,
                                     std::span<const WeaponCandidate> weapons) {
  if (slot1Id != 0 && slot1Prototype != kTutorialPistolPrototype) return std::nullopt;
  std::optional<int64_t> chosen;
  int32_t chosenRank = 0;
  for (const WeaponCandidate& weapon : weapons) {
    if (weapon.id == slot1Id || weapon.id == slot2Id || !weapon.meetsRequirements) continue;
    const int32_t rank = InventoryWeaponRank(weapon.weaponType);
    // The first eligible weapon is taken even at rank 0, and later ones need a strictly higher
    // rank. Types 0, 4 and 5 rank 2, 7 and 1, so type 4 wins.
    if (!chosen || rank > chosenRank) {
      chosen = weapon.id;
      chosenRank = rank;
    }
  }
  return chosen;
}

}  // namespace qlx
