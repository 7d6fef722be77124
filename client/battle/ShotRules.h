#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx {

class GameContainer;

// Bits of the shot record's flags.
enum ShotFlag : uint16_t {
  kShotMiss = 0x1,
  kShotKnockOut = 0x2,
  kShotKamikaze = 0x4,
  kShotBrokenWeapon = 0x8,
  kShotConcentration = 0x10,
  kShotRetaliation = 0x20,
  kShotMarauder = 0x40,
};

// What the battle knows about one shot when it arrives.
struct ShotFacts {
  uint16_t flags = 0;
  int8_t killer = 0;
  // The shot weapon's type 0..10; -1 when the prototype names no weapon.
  int32_t weaponType = -1;
  bool actorIsUnit = false;
  bool actorIsTrap = false;
  // The actor's unit has a picture.
  bool actorVisual = false;
  bool fromVisible = false;
  bool toVisible = false;
  bool ownTurn = false;
  // Both cells lie on the map.
  bool cellsOnMap = false;
  // The prototype's blinding damage is above 0.01.
  bool blinding = false;
};

// Where a message pops up.
enum class ShotMessageCell : uint8_t { kActor, kTarget };

// One status message of the shot, shown when the shot's hold ends.
struct ShotMessage {
  std::u16string key;
  std::string statusNode;
  std::u16string markup;
  ShotMessageCell cell = ShotMessageCell::kActor;
  // Played as the message is scheduled.
  std::string sound;
  // A clan ability fired: the pending bonus is used up.
  bool clanBonus = false;

  bool operator==(const ShotMessage&) const = default;
};

// What one shot shows, in the order the battle carries it out.
struct ShotPlan {
  bool lineOfFire = false;
  // The shooter turns, the weapon particles show at its cell.
  bool shooterEffects = false;
  bool weaponCloud = false;
  bool trapMessage = false;
  bool centreOnTarget = false;
  bool weaponSound = false;
  // Grenade and rocket: the flight decides the hold.
  bool explosiveFlight = false;
  bool mineSplash = false;
  // The hold when no flight decides it.
  int32_t holdMs = 300;
  bool flash = false;
  std::vector<ShotMessage> messages;
  bool scareFrom = false;
  bool scareTo = false;
};

// The shot's effects for the facts; the weapon effects need a known weapon type and cells on the map.
ShotPlan PlanShot(const ShotFacts& facts);

// Takes `perShot` rounds from the stack `ammoItemId` and then from further stacks of its prototype,
// removing each stack it empties. Stops when a stack cannot be removed and after one pass over the
// container; false when the stack is not in the container.
bool ConsumeShotAmmo(GameContainer& container, int64_t ammoItemId, int32_t perShot);

}  // namespace qlx
