#pragma once

#include <cstdint>

namespace qlx {

// The experience a level needs: 0 below level 2, else floor(((L − 2) × factor × 0.5 + 1) × ((L − 1) × base)
// + 0.5) in single precision, saturated at the int32 range (NaN gives 0).
int32_t ExperienceForLevel(int16_t level, int32_t base, float factor);
// The last level whose experience is not above the given one, within 1..maxLevel.
int16_t LevelFromExperience(int32_t experience, int32_t base, float factor, int16_t maxLevel);

}  // namespace qlx
