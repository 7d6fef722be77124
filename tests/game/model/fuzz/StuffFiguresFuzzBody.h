/*
 * Calls an item's figure, targeting, name and hint methods with values taken from the fuzz input
 * and ignores the answers, so a finding is a crash or a sanitizer report. FillFromInput supplies
 * raw bytes for the stats, the shooter's state and the distance. ExerciseStuffFigures runs the
 * figures without and then with those stats, and passes the same stats and shooter on to the
 * target search and the hint builders.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/model/GameContainer.h"
#include "game/model/ShotCell.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitStats.h"
#include "tests/game/model/ScriptedLineOfFireMap.h"

namespace qlx::fuzz {

// Bytes of the input from an offset, wrapping; zeros for an empty input.
inline void FillFromInput(void* target, size_t length, const uint8_t* data, size_t size, size_t offset) {
  auto* out = static_cast<uint8_t*>(target);
  // The empty case is tested first because % 0 is undefined. With size 4, offset 3 and length 3,
  // the bytes come from indices 3, 0 and 1.
  for (size_t i = 0; i < length; ++i) out[i] = size == 0 ? 0 : data[(offset + i) % size];
}

// Every figure, the shot targets on an open map, the names and the hints of the item, with stats and
// ailments whose raw bits come from the input (NaN, infinities and extremes included).
inline void ExerciseStuffFigures(const IntrusivePtr<Stuff>& itemPtr, const GameContainer& inventory,
                                 const uint8_t* data, size_t size, size_t offset) {
  const Stuff& item = *itemPtr;
  UnitStats stats;
  // Each field starts at its own distance from the offset, so a long input can vary them
  // separately; a short one wraps and fields share bytes.
  FillFromInput(stats.parameters.data(), sizeof(stats.parameters), data, size, offset);
  FillFromInput(stats.skills.data(), sizeof(stats.skills), data, size, offset + 72);
  FillFromInput(stats.perkEffects.data(), sizeof(stats.perkEffects), data, size, offset + 96);
  UnitBattleState shooter;
  FillFromInput(&shooter.blind, sizeof(shooter.blind), data, size, offset + 113);
  FillFromInput(&shooter.shock, sizeof(shooter.shock), data, size, offset + 117);
  float distance = 0.0f;
  FillFromInput(&distance, sizeof(distance), data, size, offset + 121);

  // The null entry takes the figures through their path without stats.
  const UnitStats* const statsOrNone[] = {nullptr, &stats};
  for (const UnitStats* s : statsOrNone) {
    item.GetDistanceMin(s);
    item.GetDistanceMax(s);
    item.IsInRange(distance, s);
    item.GetAccuracyAt(distance, s, &shooter);
    item.GetDispersion(s, &shooter);
    item.GetDispersionCeil(s, &shooter);
    std::array<float, 7> values{};
    item.GetDamageKinds(values, s);
    int16_t min = 0;
    int16_t max = 0;
    item.GetDamageAt(distance, distance * 0.5f, min, max, s);
    item.GetHealAmount(s);
    item.GetOpticViewRadius(s);
    item.GetTrapDetectLevel(s);
    item.GetTrapViewRadius(s);
  }
  item.GetWeaponType();
  item.IsExplosiveWeapon();
  item.GetAngle();
  item.GetDamage1Min();
  item.GetDamage1Max();
  item.GetDamage2Min();
  item.GetDamage2Max();
  item.GetAmmoPerShot();
  item.GetSupplyIds();
  item.GetMinResistance();
  item.GetMaxResistance();
  std::array<float, 7> resistances{};
  item.GetResistanceKinds(resistances);
  inventory.FindAmmoFor(itemPtr);

  test::ScriptedLineOfFireMap map(12, 12);
  ShotCellList cells;
  for (int16_t n = 0; n < 8; ++n) {
    ShotCell cell;
    cell.kind = 3 + n % 3;
    cell.id = n;
    // Coordinates run from 0 to 13 on a 12 by 12 map, so 12 and 13 test cells beyond its edge. An
    // empty input gives the diagonal (0, 0) to (7, 7).
    cell.cell = CellPoint(static_cast<int16_t>(size == 0 ? n : data[(offset + n) % size] % 14),
                          static_cast<int16_t>(size == 0 ? n : data[(offset + n + 8) % size] % 14));
    cells.push_back(cell);
  }
  item.CollectTargetCells({5, 5}, cells.front().cell, cells, map, &stats, &shooter);

  item.GetNameColor();
  item.GetDisplayName(true);
  item.GetDisplayName(false);
  item.BuildModificationText();
  item.GetIconMarkup();
  for (const bool grenadeMode : {false, true}) {
    BuildStuffHint(item, &stats, &shooter, static_cast<int32_t>(size % 40), &inventory, true, grenadeMode);
    BuildStuffRequirementText(item, &stats, static_cast<int32_t>(size % 40), &inventory, grenadeMode);
  }
  // The last call passes null for stats, shooter and inventory together.
  BuildStuffHint(item, nullptr, nullptr, 0, nullptr, false, false);
}

}  // namespace qlx::fuzz
