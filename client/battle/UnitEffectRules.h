#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/UnitBattleState.h"

namespace qlx {

// Effect bits of the unit effects packet.
enum UnitEffectFlag : uint32_t {
  kEffectScratch = 0x1,
  kEffectNormalHit = 0x2,
  kEffectCriticalHit = 0x4,
  kEffectPoisoned = 0x8,
  kEffectArmourBroken = 0x40,
  kEffectSplashShield = 0x80,
  kEffectTurtleShield = 0x100,
  kEffectShelterShield = 0x200,
  kEffectEnclaveShield = 0x400,
  kEffectPoisonRecovery = 0x800,
  kEffectBlindRecovery = 0x1000,
  kEffectStunRecovery = 0x2000,
  kEffectActionGain = 0x4000,
  kEffectMovementGain = 0x8000,
  kEffectTeleport = 0x10000,
  kEffectVampirism = 0x20000,
};

// What the unit effects packet brings, with the facts of the battle it is shown in.
struct UnitEffectInput {
  UnitBattleState before;
  UnitBattleState after;
  uint32_t flags = 0;
  // The weapon type that did the damage: 0 melee, 10 mine, -1 none.
  int8_t source = -1;
  int8_t armourWear = 0;
  bool onMap = false;
  // A map item: only the hit points count.
  bool mapItem = false;
  // The last shot's miss bit and whether its origin cell is seen.
  bool lastShotMissed = false;
  bool lastShotOriginSeen = false;
};

// One popping message over the unit; the texts carry their markup already.
struct UnitEffectMessage {
  int32_t delay = 0;
  std::u16string headline;
  std::u16string line1;
  std::u16string line2;
  std::string statusNode;
  std::string sound;
  std::u16string markup;

  bool operator==(const UnitEffectMessage&) const = default;
};

// What the packet shows and does, in order.
struct UnitEffectPlan {
  int32_t dHp = 0;
  int32_t dShock = 0;
  int32_t dBlind = 0;
  // Hold the queue 200 ms and place the damage node: something was lost on the map.
  bool lossOnMap = false;
  // The arrow towards the last shot's origin.
  bool arrow = false;
  std::vector<UnitEffectMessage> messages;
  // Shield node files, placed at once.
  std::vector<std::string> shields;
  bool teleport = false;
  // The armour wears by the wear byte (when it has durability).
  bool wearArmour = false;
};

// floor((after - before) x 100 + 0.5); a value that is not finite counts as 0 and the result saturates
// at +-10000.
int32_t PercentDelta(float before, float after);

// The message schedule and decisions of one unit effects packet.
UnitEffectPlan PlanUnitEffects(const UnitEffectInput& input);

}  // namespace qlx
