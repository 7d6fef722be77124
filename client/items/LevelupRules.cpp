/*
 * Works out what a rise from one level to another brings: reward points, areas and perks. The
 * public functions share one method: they take the state at the previous level and at the new one
 * and keep what was added or changed. Nothing is stored here between calls, so the caller supplies
 * both sides of the comparison.
 */
#include "client/items/LevelupRules.h"

#include <algorithm>

#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/PercProto.h"
#include "game/model/StatManager.h"

namespace qlx {

namespace {

// Subtracting as unsigned makes an overflow wrap, where signed overflow would be undefined
// behaviour.
int32_t LevelUpWrappedDifference(int32_t current, int32_t previous) {
  return static_cast<int32_t>(static_cast<uint32_t>(current) - static_cast<uint32_t>(previous));
}

// The 16-bit result is read as signed, so a drop comes out negative: 3 after 5 gives 65534, which
// becomes -2.
int32_t LevelUpShortDifference(uint16_t current, uint16_t previous) {
  return static_cast<int16_t>(static_cast<uint16_t>(current - previous));
}

}  // namespace

std::vector<LevelUpGift> LevelUpGifts(const GameSettings::LevelRewards& previous,
                                      const GameSettings::LevelRewards& current) {
  const LevelUpGift all[] = {
      {LevelUpGiftKind::kHitPoints, LevelUpWrappedDifference(current.hp, previous.hp)},
      {LevelUpGiftKind::kWeight, LevelUpWrappedDifference(current.force, previous.force)},
      {LevelUpGiftKind::kPerkPoints, LevelUpShortDifference(current.perc, previous.perc)},
      {LevelUpGiftKind::kSkillPoints, LevelUpShortDifference(current.skill, previous.skill)},
  };
  std::vector<LevelUpGift> gifts;
  for (const LevelUpGift& gift : all) {
    if (gift.value != 0) gifts.push_back(gift);
  }
  return gifts;
}

std::vector<IntrusivePtr<LocationArea>> NewLevelAreas(const LocationManager& locations, int16_t previous,
                                                      int16_t current) {
  const std::vector<IntrusivePtr<LocationArea>> before = locations.CollectForLevel(previous);
  std::vector<IntrusivePtr<LocationArea>> areas = locations.CollectForLevel(current);
  std::erase_if(areas, [&](const IntrusivePtr<LocationArea>& area) {
    return std::find(before.begin(), before.end(), area) != before.end();
  });
  return areas;
}

PerkIdSet NewLevelPerks(const StatManager& stats, int16_t previous, int16_t current) {
  PerkIdSet first;
  PerkIdSet before;
  PerkIdSet perks;
  // The lookup loads the perk family when nothing has read it yet.
  stats.FindProto(0);
  stats.CollectAvailablePerks(first, 1);
  stats.CollectAvailablePerks(before, previous);
  stats.CollectAvailablePerks(perks, current);
  for (const uint16_t id : before) {
    // Above level 1, whatever was available before is dropped. From level 1 or lower, a perk that
    // is also in the level-1 set stays in the result.
    if (previous > 1 || first.count(id) == 0) perks.erase(id);
  }
  return perks;
}

}  // namespace qlx
