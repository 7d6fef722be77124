/*
 * Pure functions that decide what the gauge shows and when it may tick.
 */
#include "client/gui/ExpirienceGaugeRules.h"

#include <algorithm>

namespace qlx {

float ExpirienceGaugeFill(int64_t experience, int64_t levelStart, int64_t nextLevelStart) {
  const int64_t span = nextLevelStart - levelStart;
  // Equal or reversed thresholds stop here, before the division.
  if (span <= 0) return 0.0f;
  const float fill =
      static_cast<float>(static_cast<double>(experience - levelStart) / static_cast<double>(span));
  // Experience 1250 between 1000 and 2000 gives 0.25; values outside the level stop at the ends.
  return std::clamp(fill, 0.0f, 1.0f);
}

float ExpirienceGaugeCaretX(float barWidth, float fill) { return barWidth * fill - barWidth / 2.0f; }

bool ExpirienceGaugeIgnores(int64_t shown, int64_t experience) {
  return experience < 0 || experience == shown;
}

bool ExpirienceGaugeTickDue(int64_t now, int64_t lastTick) { return now - lastTick > kExpirienceGaugeTickMs; }

}  // namespace qlx
