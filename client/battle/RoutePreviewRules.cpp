/*
 * Turns a planned walk into dash segments, a verdict with cost and cursor, and the text of the
 * cost label. The functions depend on their arguments alone and share no state.
 */
#include "client/battle/RoutePreviewRules.h"

#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

// Cells of slack a walk may have over the unit's points and still be accepted.
constexpr int32_t kRouteSlackCells = 14;

std::u16string DecimalText(int32_t value) { return Utf8ToWide(std::to_string(value)); }

}  // namespace

RouteDashLists BuildRouteDashes(const std::vector<Vector2f>& positions, int32_t points) {
  RouteDashLists lists;
  int32_t left = points;
  // With 2 points and 4 positions, left runs 2, 1, 0: the first step is solid, the second goes
  // into both lists and the third is faint.
  for (size_t i = 0; i + 1 < positions.size(); ++i, --left) {
    const Vector2f a = positions[i];
    const Vector2f b = positions[i + 1];
    const Vector2f dashFrom(a.x + 0.25f * (b.x - a.x), a.y + 0.25f * (b.y - a.y));
    const Vector2f dashTo(a.x + 0.75f * (b.x - a.x), a.y + 0.75f * (b.y - a.y));
    if (left > 0) {
      lists.solid.push_back(dashFrom);
      lists.solid.push_back(dashTo);
    }
    if (left <= 1) {
      lists.faint.push_back(dashFrom);
      lists.faint.push_back(dashTo);
    }
  }
  return lists;
}

RoutePreviewVerdict JudgeRoutePreview(int32_t cellCount, int32_t points, bool actAtEnd,
                                      bool targetEnterable) {
  RoutePreviewVerdict verdict;
  if (cellCount <= 0) {
    verdict.cursor = kRefusedCursor;
    return verdict;
  }
  verdict.valid = cellCount < points + kRouteSlackCells;
  // The route includes the start cell, so 5 cells cost 4 points, or 5 with an action at the end.
  verdict.cost = actAtEnd ? cellCount : cellCount - 1;
  // With 4 points, 6 to 17 cells leave the cursor at -1 and 18 are refused; a short route to a
  // target that can't be entered also leaves it.
  if (cellCount - 1 <= points && targetEnterable) {
    verdict.cursor = kWalkableCursor;
  } else if (!verdict.valid) {
    verdict.cursor = kRefusedCursor;
  }
  return verdict;
}

std::u16string BuildApCostText(int32_t cost, bool showRemaining, int32_t totalPoints) {
  if (cost <= 0) return {};
  if (!showRemaining) return u"#{ap} " + DecimalText(cost);
  // Of 5 points, a cost of 3 shows +2 and a cost of 7 shows -2 behind the markup.
  const int32_t rest = totalPoints - cost;
  if (rest == 0) return u"#{ap} 0";
  if (rest > 0) return u"+" + DecimalText(rest);
  return u"#{!0xFFFF0000}-" + DecimalText(-rest);
}

}  // namespace qlx
