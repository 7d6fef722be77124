/*
 * Computes the award holder's geometry without touching components: sorting, row layout, scroll
 * bar, drop target and scroll position. The functions keep no state and work on plain values;
 * LayoutAwardRows expects its items already in the order that AwardArrangeOrderLess defines.
 * ClampHolderScroll and AwardHolderScrolledY convert between the list's y and the bar's value in
 * opposite directions.
 */
#include "client/items/AwardArrangeRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/gui/ScrollClamp.h"
#include "game/model/ClanMedal.h"

namespace qlx {

namespace {

constexpr float kAwardScrollTolerance = 5.0f;
constexpr float kAwardSameRow = 2.0f;

}  // namespace

bool AwardArrangeOrderLess(const ClanMedal& a, const ClanMedal& b) {
  if (a.order != b.order) return a.order < b.order;
  // The id settles ties, so medals with different ids have a fixed order.
  return a.id > b.id;
}

std::vector<AwardRowPlace> LayoutAwardRows(const std::vector<AwardRowItem>& items, float rowLimit) {
  std::vector<AwardRowPlace> places;
  places.reserve(items.size());
  float rowTop = 0.0f;
  float rowWidth = 0.0f;
  float rowHeight = 0.0f;
  int64_t lastOrder = 0;
  size_t rowStart = 0;
  // Until a row is closed its x values count from 0 at the left, and its height is unknown. Widths
  // 100 and 60 give centres 50 and 130, which become -30 and 50.
  const auto finishRow = [&] {
    for (size_t i = rowStart; i < places.size(); ++i) {
      places[i].x -= rowWidth / 2.0f;
      places[i].y = rowTop + rowHeight / 2.0f;
    }
    rowStart = places.size();
  };
  for (const AwardRowItem& item : items) {
    // Orders 1, 2, 4 break before the 4; equal orders do not break. Testing for a non-empty row
    // lets an item wider than the limit have a row of its own without an empty one before it.
    const bool gap = places.size() > rowStart && static_cast<int64_t>(item.order) > lastOrder + 1;
    const bool full = places.size() > rowStart && rowWidth + item.width > rowLimit;
    if (gap || full) {
      finishRow();
      rowTop += rowHeight;
      rowWidth = 0.0f;
      rowHeight = 0.0f;
    }
    rowHeight = std::max(rowHeight, item.height);
    places.push_back(AwardRowPlace{rowWidth + item.width / 2.0f, 0.0f});
    rowWidth += item.width;
    lastOrder = item.order;
  }
  // The loop closes a row only when the next one starts, so the last row is closed here.
  finishRow();
  return places;
}

AwardHolderBar AwardHolderBarFor(float contentHeight) {
  AwardHolderBar bar;
  bar.shown = kAwardHolderHeight - contentHeight < -kAwardScrollTolerance;
  const float range = contentHeight - kAwardHolderHeight;
  // Capped before the cast, since a float beyond the int32_t range has no defined conversion.
  bar.range = range > 0.0f ? static_cast<int32_t>(std::min(range, 1.0e9f)) : 0;
  bar.thumbRatio = contentHeight > 0.0f ? kAwardHolderHeight / contentHeight : 1.0f;
  return bar;
}

AwardDropTarget FindDropTarget(const std::vector<Vector2f>& positions, const Vector2f& cursor) {
  AwardDropTarget best;
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vector2f d(cursor.x - positions[i].x, cursor.y - positions[i].y);
    // The first position is taken unconditionally, so the default offset is never compared.
    bool better = best.index < 0;
    if (!better) {
      // Positions within 2 in y count as one row; on a tie the earlier index stays.
      if (std::fabs(d.y - best.offset.y) <= kAwardSameRow) {
        better = std::fabs(d.x) < std::fabs(best.offset.x);
      } else {
        better = std::fabs(d.y) < std::fabs(best.offset.y);
      }
    }
    if (better) {
      best.index = static_cast<int32_t>(i);
      best.offset = d;
    }
  }
  return best;
}

AwardHolderScroll ClampHolderScroll(float y, float minY, float maxY, float contentHeight) {
  AwardHolderScroll result;
  result.y = ClampScrolledY(y, minY, maxY, contentHeight, kAwardHolderHeight);
  // With minY -160 and y -100 the top edge lies 100 above the window, so the bar value is 100.
  const float clampedTop = minY + result.y + kAwardHolderHalfHeight;
  result.barValue = static_cast<int32_t>(std::clamp(-clampedTop, -1.0e9f, 1.0e9f));
  return result;
}

float AwardHolderScrolledY(int32_t barValue, float minY) {
  // Solves the same equation for y: value 100 and minY -160 give -100 again.
  return -kAwardHolderHalfHeight - minY - static_cast<float>(barValue);
}

std::vector<int32_t> PackAwardSlots(const std::array<uint8_t, 18>& levels) {
  std::vector<int32_t> ids;
  // Levels 0, 2, 0, 1 at the front give ids 1 and 3, closing the gaps.
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] != 0) ids.push_back(static_cast<int32_t>(i));
  }
  return ids;
}

}  // namespace qlx
