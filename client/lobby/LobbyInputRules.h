#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/base/Vector2.h"

namespace qlx {

// Return counts once: on the frame whose key is Return after a frame whose key was not.
bool ReturnPressed(int32_t key, int32_t previousKey);

// The periodic game tip: the first frame shows one, later ones need more than 30 minutes since the last.
inline constexpr int64_t kGameTipGapMs = 1800000;
struct GameTipChoice {
  bool due = false;  // the time is recorded
  int32_t rule = 0;  // 1..count; 0 for no tip (a count that is missing, not a number or not above 0)
};
// lastTip 0 means none yet; the rule is Rand() mod count + 1 of the localised count text.
GameTipChoice ChooseGameTip(int64_t now, int64_t lastTip, std::u16string_view countText);

// The market button flashes on odd seconds, more than 1000 ms after the last flash, while it shows and
// the market page holds a won lot.
inline constexpr int64_t kMarketFlashGapMs = 1000;
bool MarketFlashDue(int64_t now, int64_t lastFlash, bool buttonVisible, bool hasWonLot);

// The attention star: a marker of at least 2 by 2 on its own tab (9: every tab), more than 500 ms after
// the last star.
inline constexpr int64_t kStarGapMs = 500;
inline constexpr int32_t kStarEveryTab = 9;
bool StarDue(const Vector2i& size, int32_t markerTab, int32_t currentTab, int64_t now, int64_t lastStar);
// A random point of the marker's rectangle around its position: two draws of Rand(), x first.
Vector2i StarPoint(const Vector2i& position, const Vector2i& size);

// The view centre's move for a drag of (dx, dy) pixels on the global map.
Vector2f MapDragMove(int32_t dx, int32_t dy);

}  // namespace qlx
