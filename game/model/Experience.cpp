#include "game/model/Experience.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/graph/SaturatingInt.h"

namespace qlx {

int32_t ExperienceForLevel(int16_t level, int32_t base, float factor) {
  if (level < 2) return 0;
  const auto x = static_cast<float>(level);
  const float t = ((x - 2.0f) * factor * 0.5f + 1.0f) * ((x - 1.0f) * static_cast<float>(base)) + 0.5f;
  return SaturateToInt32(std::floor(t));
}

int16_t LevelFromExperience(int32_t experience, int32_t base, float factor, int16_t maxLevel) {
  // Bounded by the maximum level: a curve that never passes the experience (base ≤ 0, or a saturated
  // one) still ends.
  int32_t i = 1;
  while (i <= maxLevel && ExperienceForLevel(static_cast<int16_t>(i), base, factor) <= experience) ++i;
  const int32_t level = std::max(1, std::min(i - 1, static_cast<int32_t>(maxLevel)));
  return static_cast<int16_t>(level);
}

}  // namespace qlx
