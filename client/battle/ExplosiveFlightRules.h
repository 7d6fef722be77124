#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// One point of a projectile's flight: `delayMs` after the flight starts it is at `position` (map space).
struct ExplosiveFlightKey {
  int64_t delayMs = 0;
  Vector2f position;
};

// The arc of a thrown grenade or a fired rocket.
struct ExplosiveFlightPlan {
  // Flight time; the splash and the shake start then.
  int32_t flightMs = 0;
  // Start (shooter's cell lifted), middle (lifted by the arc) and end (target cell) of the curve.
  Vector2f start;
  Vector2f middle;
  Vector2f end;
  std::array<ExplosiveFlightKey, 6> keys{};
};

// fromPos, toPos: map-space positions of the shooter's and the target's cell; cellDistance: their distance
// in cells. A grenade flies twice as long from higher up, on an arc lifted by 40 × distance / minDistance
// (a minimum distance of 0 or less, or not a number, counts as 1); a rocket flies straight.
ExplosiveFlightPlan PlanExplosiveFlight(Vector2f fromPos, Vector2f toPos, float cellDistance, bool grenade,
                                        float minDistance);

}  // namespace qlx
