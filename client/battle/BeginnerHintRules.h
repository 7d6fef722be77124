#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qlx {

// What the battle screen's four beginner hints depend on, for the unit shown.
struct BeginnerHintFacts {
  bool unitGiven = false;
  // Weapon slot 1 / 2 holds a real weapon (not the stand-in for no weapon).
  bool real1 = false;
  bool real2 = false;
  // The unit's container holds a weapon.
  bool stock = false;
  // The battle screen is on top of the stack.
  bool onTop = false;
  // An action runs or the packet queue holds.
  bool busy = false;
  // Action and movement points together, and action points alone.
  int32_t ap = 0;
  int32_t act = 0;
  bool canShoot = false;
  bool weaponSwitchPaid = false;
  // Over the own player's live units.
  bool anyHasAp = false;
  bool anyCanAim = false;
  bool inManikinZone = false;
  int32_t tutorialStep = 0;
};

enum BeginnerHint : int32_t { kInventoryHint = 0, kWeaponSwitchHint = 1, kFinishTurnHint = 2, kApHint = 3 };
inline constexpr int32_t kBeginnerHintCount = 4;

// Which of the four hints should stand, in the order of BeginnerHint.
std::array<bool, kBeginnerHintCount> DecideBeginnerHints(const BeginnerHintFacts& facts);

// The text key of the action-point hint: "no_ap" without any points, else "low_ap".
const char16_t* ApHintText(int32_t ap);

enum class HintSlotChange { kKeep, kCreate, kExpire };
HintSlotChange ChangeHintSlot(bool filled, bool wanted);

// One of the own player's three unit slots, for the second tutorial step.
struct ZoneUnitFacts {
  bool exists = false;
  bool hasPoints = false;
  bool inZone1 = false;
  bool selected = false;
};

// The bind the "select" bubble points at ("unit1" to "unit3"), or "" when the bubble should send the units
// to zone 1 instead.
std::string Step2BubbleTarget(const std::array<ZoneUnitFacts, 3>& units);

}  // namespace qlx
