#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// One row of a hint that aims a clan bonus or an item at a unit: the cursor and the language key of the
// hint's last line.
struct AimHintRow {
  int32_t cursor = 0;
  const char16_t* key = u"";
  bool operator==(const AimHintRow&) const = default;
};

// The unit aimed at, as the hint rows see it.
struct AimHintTarget {
  bool present = false;
  bool own = false;
  bool enemy = false;
  bool isActor = false;
};

// The teleport's reach: level + 1.5 cells, but never beyond the actor's common points.
float TeleportHintReach(int32_t level, int32_t commonPoints);
// The teleport's cost: the whole cells of the distance, at least 6.
int32_t TeleportHintCost(float distance);
AimHintRow DecideTeleportHint(int32_t level, float distance, int32_t commonPoints,
                              const AimHintTarget& target);
// eitherHurt: the actor or the target is hurt.
AimHintRow DecideVampirismHint(float distance, const AimHintTarget& target, bool eitherHurt);
AimHintRow DecideMedikitHint(float distance, const AimHintTarget& target);
// Cursor of the weapon aim in an action mode: 16 throwing (3), 17 in mode 2, else 15.
int32_t WeaponAimCursor(int32_t actionMode);
// The cost label shows next to an own actor only: a cost, and the label cell at most one cell away.
bool CostLabelShown(bool ownActor, int32_t cost, CellPoint labelCell, CellPoint actorCell);

}  // namespace qlx
