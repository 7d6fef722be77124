#pragma once

#include <array>

#include "engine/core/base/Vector2.h"

namespace qlx {

// Which range pictures a weapon aimed at a cell shows.
struct ShotZonePlan {
  // The ring of the maximum distance, and of the minimum distance.
  bool outerRing = false;
  bool innerRing = false;
  // The splash circle around the target (explosive weapons).
  bool splashCircle = false;
  // The spread cone (spreading weapon in range).
  bool cone = false;
};

// distance: cells from shooter to target; angle: the weapon's spread in radians.
ShotZonePlan PlanShotZones(float distance, float minDistance, float maxDistance, bool explosive, float angle,
                           bool showRange);

// The scale of a zone picture of one cell for a circle of `radius` cells.
Vector2f ShotZoneRingScale(float radius);
// The scale of the cone picture for a weapon reaching `range` cells.
Vector2f ShotZoneConeScale(float range);

// The cone quad's corners for the aim vector (target − shooter, in cells): the aim direction rotated by
// −π/4, that direction turned by +angle/2, the apex, the direction turned by −angle/2. A zero aim puts all
// corners at the apex.
std::array<Vector2f, 4> BuildShotConeCorners(Vector2f aim, float angle);

// The cone corners' alphas for the damage fall-off: the apex (index 2) scaled by near / top damage, the
// others by far / top. A top damage of 0 or less (or not a number) keeps the alphas.
std::array<float, 4> ScaleShotConeAlphas(const std::array<float, 4>& alphas, float nearDamage,
                                         float farDamage);

}  // namespace qlx
