#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/Vector3f.h"

namespace qlx {

class ClanData;
class PlayerTag;
class PlayerTagSortedBlock;

// The clan screen's texts and the geometry of its bonus slots and award displays, over plain inputs.

// Seven days in file-time units: awards younger than that count as new.
inline constexpr int64_t kClanNewAwardSpan = 6'048'000'000'000;
inline constexpr int32_t kClanBonusSlotCount = 20;
// The arranged award display: a 360 px frame (y from -180 to 180) over rows at most 640 px wide.
inline constexpr float kClanAwardFrameHeight = 360.0f;
inline constexpr float kClanAwardFrameHalf = 180.0f;
inline constexpr float kClanAwardRowWidth = 640.0f;
// The strip of recent awards gives an award without an icon this width.
inline constexpr float kClanAwardUnknownWidth = 36.0f;

// "<rank icon><nick> [level]"; the nick without any markup. Empty without a leader.
std::u16string ClanLeaderLine(const PlayerTag* leader);
// "#{!0xFF00FF00}(+N)" for N new awards; empty for none.
std::u16string ClanNewAwardsText(int32_t count);
// A bonus to unit parameter `index`: "+n" for the integer rows 0..7 (the plus whatever the sign), "n%"
// for the rest, with a plus when not negative.
std::u16string ClanStatValueText(int32_t index, float value);
// The clan's information text: leader, members against places, awards (new ones marked), owned areas;
// then, when the clan has bonuses, the stats heading and (with stat lines) one line per bonus; then
// the clan perk icons. `localNow` is the local file time.
std::u16string BuildClanInformation(const ClanData& clan, const PlayerTagSortedBlock* members,
                                    bool withStatLines, int64_t localNow);

// The counter of a filled bonus slot: "level/max", the bought places alone for the extra members.
std::u16string ClanBonusCounterText(int32_t feature, int32_t level, int32_t max);
// Slot `slot` of `filled`: rows of 16, 32 px apart, rows 50 px apart (room for the counters below the
// icons), the first at y 28, every row centred on 0.
Vector3f ClanBonusSlotPosition(int32_t slot, int32_t filled);

// The icon name inside "#{name}".
std::u16string ClanIconNameOf(std::u16string_view markup);
// The x centres of a strip of icons of the given widths, centred on 0.
std::vector<float> ClanAwardStripCentres(const std::vector<float>& widths);

// One award of the arranged display with its icon size.
struct ClanAwardCell {
  int32_t id = 0;
  int32_t order = 0;
  float width = 0.0f;
  float height = 0.0f;
};
// A placed award's centre; source is its index in the input.
struct ClanAwardPlace {
  int32_t id = 0;
  size_t source = 0;
  float x = 0.0f;
  float y = 0.0f;
};
// The board order: order ascending, equal orders by id descending.
bool ClanAwardBoardLess(const ClanAwardCell& a, const ClanAwardCell& b);
// The arranged rows: unplaced awards (negative orders) left out, a row breaks at a gap in the orders or
// when it would pass 640 px; rows centred on 0 and stacked downwards from 0. In board order.
std::vector<ClanAwardPlace> ArrangeClanAwards(const std::vector<ClanAwardCell>& awards);

// The list scrolls when it is more than 5 px taller than the frame.
bool ClanAwardListScrolls(float height);
// The scroll range of a list of that height (the part not in the frame, whole pixels).
int32_t ClanAwardScrollRange(float height);
// The list's y for a scroll bar value.
float ClanAwardScrolledY(int32_t barValue, float minY);
// The list's y kept against the frame and the bar value that matches the unclamped y.
struct ClanAwardClamp {
  float y = 0.0f;
  int32_t barValue = 0;
};
ClanAwardClamp ClampClanAwardY(float y, float minY, float maxY, float height);

}  // namespace qlx
