/*
 * Decides when the lobby's timed effects are due and where they go, from values the caller passes
 * in. The functions keep no state, so the caller has to store the time of each tip, flash or star
 * for the next call. Only the tip number and the star point draw from Rand().
 */
#include "client/lobby/LobbyInputRules.h"

#include "client/social/globalmap/GlobalMapTile.h"
#include "engine/core/base/Random.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/KeyCodes.h"

namespace qlx {

bool ReturnPressed(int32_t key, int32_t previousKey) {
  return key == kKeyReturn && previousKey != kKeyReturn;
}

GameTipChoice ChooseGameTip(int64_t now, int64_t lastTip, std::u16string_view countText) {
  GameTipChoice choice;
  if (lastTip != 0 && now - lastTip <= kGameTipGapMs) return choice;
  choice.due = true;
  const int32_t count = ToInt(WideToUtf8(countText));
  // The remainder is 0..count-1, so the added 1 gives 1..count; with a count of 20, a draw of 45
  // gives rule 6.
  if (count > 0) choice.rule = static_cast<int32_t>(Rand() % static_cast<uint32_t>(count)) + 1;
  return choice;
}

bool MarketFlashDue(int64_t now, int64_t lastFlash, bool buttonVisible, bool hasWonLot) {
  return now - lastFlash > kMarketFlashGapMs && (now / 1000) % 2 == 1 && buttonVisible && hasWonLot;
}

bool StarDue(const Vector2i& size, int32_t markerTab, int32_t currentTab, int64_t now, int64_t lastStar) {
  return size.x >= 2 && size.y >= 2 && (markerTab == kStarEveryTab || markerTab == currentTab) &&
         now - lastStar > kStarGapMs;
}

// Both sizes must be above 0, or the remainder divides by zero; StarDue's minimum of 2 ensures it.
// A width of 10 gives offsets from +5 down to -4.
Vector2i StarPoint(const Vector2i& position, const Vector2i& size) {
  const auto x = static_cast<int32_t>(Rand() % static_cast<uint32_t>(size.x));
  const auto y = static_cast<int32_t>(Rand() % static_cast<uint32_t>(size.y));
  return Vector2i(position.x + size.x / 2 - x, position.y + size.y / 2 - y);
}

Vector2f MapDragMove(int32_t dx, int32_t dy) {
  const float a = static_cast<float>(dx) / static_cast<float>(kGlobalMapTileWidth);
  const float b = static_cast<float>(dy) / static_cast<float>(kGlobalMapTileHeight);
  return Vector2f(-(a - b), -(a + b));
}

}  // namespace qlx
