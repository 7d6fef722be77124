#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class XMLElement;

// One level of an award: the count threshold and the level's reward, stored as read.
struct AwardLevelSetting {
  int32_t counter = 0;
  int32_t exp = 0;
  int32_t artrank = 0;
  uint16_t artmaxlevel = 40;
  uint16_t protoid = 0;
  int32_t ability = -1;  // an AbilityKindNames index
  uint16_t abilitycnt = 0;
  int32_t money = 0;

  // A missing element or one without children logs a warning and changes nothing.
  void Parse(const IntrusivePtr<XMLElement>& element);
};

}  // namespace qlx
