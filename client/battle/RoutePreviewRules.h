#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Vector2.h"

namespace qlx {

// The dash ends of a previewed walk, in map space: each step adds the two ends of its dash.
struct RouteDashLists {
  // Steps the points cover.
  std::vector<Vector2f> solid;
  // Steps from the last covered one to the end.
  std::vector<Vector2f> faint;
};

// The dashes of a walk through the cells at `positions` (map space, in walking order) with `points` to
// spend: a step's dash runs from a quarter to three quarters of the step.
RouteDashLists BuildRouteDashes(const std::vector<Vector2f>& positions, int32_t points);

// What a previewed walk of `cellCount` cells (the unit's own cell included) shows.
struct RoutePreviewVerdict {
  bool valid = false;
  // The label's cost; 0 or less: no label.
  int32_t cost = 0;
  // The cursor to set; -1 leaves it.
  int32_t cursor = -1;
};

inline constexpr int32_t kWalkableCursor = 10;
inline constexpr int32_t kRefusedCursor = 4;

// actAtEnd: the walk ends with an action on the blocked target, which costs one more point;
// targetEnterable: the unit can stand on the target. An empty route (target not reached) is refused.
RoutePreviewVerdict JudgeRoutePreview(int32_t cellCount, int32_t points, bool actAtEnd, bool targetEnterable);

// The action-point label: empty for a cost of 0 or less; with showRemaining the points left of
// `totalPoints` after the cost.
std::u16string BuildApCostText(int32_t cost, bool showRemaining, int32_t totalPoints);

}  // namespace qlx
