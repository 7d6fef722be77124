#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/AwardLevelSetting.h"

namespace qlx {

class XMLElement;

// The static settings of one award: levels 1 to 4 from data (level 0 keeps its defaults), the scale of
// the award's counter and its calculation type (stored as read).
struct AwardSetting {
  std::array<AwardLevelSetting, 5> levels{};
  float factor = 1.0f;
  int32_t calctype = 0;

  // A missing element or one without children logs a warning and changes nothing.
  void Parse(const IntrusivePtr<XMLElement>& element);
};

}  // namespace qlx
