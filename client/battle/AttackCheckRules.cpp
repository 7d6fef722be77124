/*
 * Decides whether a weapon may fire at a cell and works out the figures its hint shows. Both
 * functions are stateless and use only their arguments. The refusal check yields a language key,
 * while the hint figures are computed apart from it and never refuse.
 */
#include "client/battle/AttackCheckRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace qlx {

namespace {

std::u16string AttackNumberText(int64_t value) {
  const std::string narrow = std::to_string(value);
  return std::u16string(narrow.begin(), narrow.end());
}

// Values outside int32 (or not numbers) become 0.
int32_t AttackFigureToInt(double value) {
  if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max())
    return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

const char* FindAttackRefusalKey(int32_t useCost, int32_t commonPoints, bool usesAmmo, int32_t ammoCount,
                                 float distance, float minDistance, float maxDistance) {
  if (useCost > commonPoints) return "$hierarchy.Message.NotEnoughtAP";
  if (usesAmmo && ammoCount <= 0) return "$hierarchy.Message.NotEnoughtAmmo";
  if (distance < minDistance) return "$hierarchy.Message.TargetNear";
  if (distance > maxDistance) return "$hierarchy.Message.TargetFar";
  return nullptr;
}

AttackHintFigures BuildAttackHintFigures(int32_t minDamage, int32_t maxDamage, bool explosive,
                                         int32_t concentrationLevel, float accuracy, float dispersion) {
  // Widened to 64 bits so that multiplying by the percentage cannot overflow.
  int64_t low = minDamage;
  int64_t high = maxDamage;
  AttackHintFigures figures;
  if (concentrationLevel > 0) {
    // In whole percent, so that 10 × 0.7 truncates to 7 and not to 6.
    const int64_t percent = 50 + 5 * static_cast<int64_t>(concentrationLevel);
    low = low * percent / 100;
    high = high * percent / 100;
    figures.number = explosive ? 0 : 100;
  } else if (explosive) {
    // Adding 0.9999 before truncating rounds up yet keeps whole values: 1.2 gives 2, 2.0 stays 2.
    figures.number = AttackFigureToInt(std::trunc(static_cast<double>(dispersion) + 0.9999));
  } else {
    figures.number = AttackFigureToInt(std::floor(static_cast<double>(accuracy) * 100.0 + 0.5));
  }
  // Compared after scaling, so 10 and 11 at level 4 (70 percent) both become 7 and show as "7".
  figures.damageRange =
      low == high ? AttackNumberText(low) : AttackNumberText(low) + u"-" + AttackNumberText(high);
  return figures;
}

}  // namespace qlx
