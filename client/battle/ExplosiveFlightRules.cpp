/*
 * Plans a projectile's path as six timed points from the lifted start to the target. Bad distances
 * are replaced first, so that times and positions stay finite for finite input positions.
 */
#include "client/battle/ExplosiveFlightRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/text/Numbers.h"

namespace qlx {

ExplosiveFlightPlan PlanExplosiveFlight(Vector2f fromPos, Vector2f toPos, float cellDistance, bool grenade,
                                        float minDistance) {
  ExplosiveFlightPlan plan;
  // Beyond any map: keeps the flight time inside int32.
  constexpr float kLongestFlightCells = 100000.0f;
  const float distance =
      std::isfinite(cellDistance) && cellDistance > 0.0f ? std::min(cellDistance, kLongestFlightCells) : 0.0f;
  const float divisor = std::isfinite(minDistance) && minDistance > 0.0f ? minDistance : 1.0f;
  const float height = grenade ? -60.0f : -30.0f;
  // Screen y grows downwards, so a negative lift raises the arc. A grenade over 6 cells with
  // minDistance 3 is lifted by 80 and flies 720 ms.
  const float lift = grenade ? -40.0f * distance / divisor : 0.0f;
  plan.flightMs = static_cast<int32_t>(std::trunc((grenade ? 120.0f : 60.0f) * distance));

  plan.start = Vector2f(fromPos.x, fromPos.y + height);
  plan.end = Vector2f(toPos.x + 5.0f, toPos.y);
  plan.middle = Vector2f((plan.start.x + plan.end.x) / 2.0f, (plan.start.y + plan.end.y) / 2.0f + lift);

  std::vector<float> curve;
  // When this is true the curve is not read and the points lie evenly on the line from start to
  // end.
  const bool straight = FitPolynomial({plan.start, plan.middle, plan.end}, curve);
  // The first key is at 0, so the sixth comes after five steps: 600 ms of a 720 ms flight.
  const int32_t step = plan.flightMs / 6;
  for (int32_t k = 0; k < static_cast<int32_t>(plan.keys.size()); ++k) {
    const float share = static_cast<float>(k) / 5.0f;
    const float x = plan.start.x + static_cast<float>(k) * (plan.end.x - plan.start.x) / 5.0f;
    float y = straight ? plan.start.y + share * (plan.end.y - plan.start.y) : EvaluatePolynomial(curve, x);
    // A fitted value that is not finite falls back to the straight line for that point alone.
    if (!std::isfinite(y)) y = plan.start.y + share * (plan.end.y - plan.start.y);
    plan.keys[static_cast<size_t>(k)] = {static_cast<int64_t>(step) * k, Vector2f(x, y)};
  }
  return plan;
}

}  // namespace qlx
