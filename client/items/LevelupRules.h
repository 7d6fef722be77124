#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameSettings.h"
#include "game/model/PerkIdSet.h"

namespace qlx {

class LocationArea;
class LocationManager;
class StatManager;

// What a level-up gains, in the fixed order of the gift slots.
enum class LevelUpGiftKind : int32_t { kHitPoints = 0, kWeight = 1, kPerkPoints = 2, kSkillPoints = 3 };

struct LevelUpGift {
  LevelUpGiftKind kind = LevelUpGiftKind::kHitPoints;
  int32_t value = 0;
};

// The non-zero gains from the sums at the previous level to those at the new one, packed from slot 1:
// hit points and force as int32 (wrapping), perk and skill points as signed 16-bit differences.
std::vector<LevelUpGift> LevelUpGifts(const GameSettings::LevelRewards& previous,
                                      const GameSettings::LevelRewards& current);

// The areas open at the new level that were not open at the previous one, in list order.
std::vector<IntrusivePtr<LocationArea>> NewLevelAreas(const LocationManager& locations, int16_t previous,
                                                      int16_t current);

// The perks available at the new level that were not at the previous one; from level 1 or lower the
// level-1 perks count as new.
PerkIdSet NewLevelPerks(const StatManager& stats, int16_t previous, int16_t current);

}  // namespace qlx
