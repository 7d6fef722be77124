#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class XMLElement;

// The outpost settings of an area: its main area, the daily start of the outpost battle, the level range,
// the clan perk that owning it gives and the fame scores.
class BlockpostSettings : public Counted {
 public:
  BlockpostSettings() = default;
  // Applies the element's children; a missing or empty element logs a warning and keeps the defaults.
  explicit BlockpostSettings(const IntrusivePtr<XMLElement>& element);

  // Seconds from the time of day of t to the start: a negative difference gets one day added. Computed in
  // 64 bits and clamped to the int32 range, so a hostile `time` cannot overflow.
  int32_t SecondsUntilStart(int64_t fileTime) const;

  uint16_t mainAreaId = 0;  // 0: none
  int32_t time = 0;         // minutes after midnight
  uint16_t levelMin = 20;
  uint16_t levelMax = 40;
  uint16_t bonusId = 0;  // clan perk id
  int32_t scoreWin = 5000;
  int32_t scoreLose = 1000;
  int32_t scoreSkip = 1000;
};

}  // namespace qlx
