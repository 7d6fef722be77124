#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// The first refusal a weapon aimed at a cell meets, in the order points, ammunition, too near, too far; the
// message's language key, or null when the shot is allowed. usesAmmo: the weapon spends ammunition per
// shot; ammoCount: the summed count of its first accepted ammunition in the container.
const char* FindAttackRefusalKey(int32_t useCost, int32_t commonPoints, bool usesAmmo, int32_t ammoCount,
                                 float distance, float minDistance, float maxDistance);

// The figures of the attack hint.
struct AttackHintFigures {
  // "min" when both damages are equal, else "min-max".
  std::u16string damageRange;
  // Hit chance in percent, or the dispersion rounded up for an explosive weapon.
  int32_t number = 0;
};

// concentrationLevel above 0 scales both damages by 0.5 + 0.05 × level (truncated) and makes the number
// 100 (0 for an explosive weapon).
AttackHintFigures BuildAttackHintFigures(int32_t minDamage, int32_t maxDamage, bool explosive,
                                         int32_t concentrationLevel, float accuracy, float dispersion);

}  // namespace qlx
