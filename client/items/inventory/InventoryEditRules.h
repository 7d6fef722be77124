#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qlx {

// What decides whether a unit's inventory may be edited in a battle.
struct InventoryUnitFacts {
  bool battleRunning = false;
  bool battleUnitExists = false;
  int32_t hitPoints = 0;
  bool exchangeUnit = false;
  int64_t ownerId = 0;
  int64_t turnPlayerId = 0;
  // Action points of kind 0 and the cost of action kind 5.
  int32_t actionPoints = 0;
  int32_t actionCost = 0;
};

// Outside a battle always; in a battle only a living own unit on its owner's turn with the points to act,
// and never the exchange unit.
bool Editable(const InventoryUnitFacts& facts);

// The unlocalised "status" caption: the overload line, then why the unit is only shown.
std::u16string InventoryStatusText(const InventoryUnitFacts& facts, bool editable, bool overloaded);

// What a unit slot's portrait shows: the unit's face, its grave (fallen in the running battle), or
// nothing (no unit, or one that does not take part in the running battle).
enum class InventoryPortrait { kFace, kGrave, kEmpty };

InventoryPortrait InventoryPortraitOf(bool hasUnit, bool battleRunning, bool battleUnitExists,
                                      int32_t hitPoints);

// A weapon of the working container (prototype kind 1) offered to the tutorial suggestion.
struct WeaponCandidate {
  int64_t id = 0;
  int32_t weaponType = -1;
  bool meetsRequirements = false;
};

inline constexpr uint16_t kTutorialPistolPrototype = 58500;

// The weapon the tutorial suggests for the first weapon slot, when that slot is empty or holds the
// tutorial pistol: the eligible weapon of the highest weapon type rank, the earlier one on a tie.
std::optional<int64_t> SuggestWeapon(int64_t slot1Id, uint16_t slot1Prototype, int64_t slot2Id,
                                     std::span<const WeaponCandidate> weapons);

}  // namespace qlx
