#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/base/Vector2.h"

namespace qlx {

class ClanMedal;

// The award holder's window: 640 x 320 around its centre.
inline constexpr float kAwardHolderWidth = 640.0f;
inline constexpr float kAwardHolderHeight = 320.0f;
inline constexpr float kAwardHolderHalfWidth = 320.0f;
inline constexpr float kAwardHolderHalfHeight = 160.0f;
// A drop on the holder with nothing placed gets this order (the end of the arrangement).
inline constexpr int16_t kAwardLastOrder = 10000;

// Holder order: arrangement order ascending, equal orders by medal id descending.
bool AwardArrangeOrderLess(const ClanMedal& a, const ClanMedal& b);

// A placed award in holder order with its icon size.
struct AwardRowItem {
  int32_t order = 0;
  float width = 0.0f;
  float height = 0.0f;
};
// The centre of an award on the holder; rows start at y 0 and grow downwards in y.
struct AwardRowPlace {
  float x = 0.0f;
  float y = 0.0f;
};
// Rows left to right: a gap in the orders or a row wider than the limit (the holder's 640) starts a new row;
// each row is centred on x 0 and sits below the previous ones. One place per item, index for index.
std::vector<AwardRowPlace> LayoutAwardRows(const std::vector<AwardRowItem>& items,
                                           float rowLimit = kAwardHolderWidth);

// The holder's scroll bar for content of that height: shown only above 325.
struct AwardHolderBar {
  bool shown = false;
  int32_t range = 0;
  float thumbRatio = 1.0f;
};
AwardHolderBar AwardHolderBarFor(float contentHeight);

// The placed award nearest to the cursor: by row first, then by horizontal distance. index is -1 (and the
// offset 10000, 10000) when nothing is placed; offset is cursor minus the award's position.
struct AwardDropTarget {
  int32_t index = -1;
  Vector2f offset{10000.0f, 10000.0f};
};
AwardDropTarget FindDropTarget(const std::vector<Vector2f>& positions, const Vector2f& cursor);

// The list root's y kept inside the holder's window, and the scroll value that matches it.
struct AwardHolderScroll {
  float y = 0.0f;
  int32_t barValue = 0;
};
AwardHolderScroll ClampHolderScroll(float y, float minY, float maxY, float contentHeight);
// The list root's y for a scroll value.
float AwardHolderScrolledY(int32_t barValue, float minY);

// The ids of the held awards (level not 0) in award order: display slot i shows entry i.
std::vector<int32_t> PackAwardSlots(const std::array<uint8_t, 18>& levels);

}  // namespace qlx
