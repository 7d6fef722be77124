#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class XMLElement;

// One map setting an area offers: the game type and the map setting's id.
struct LocationSetting {
  int32_t gameType = 1;
  uint16_t settingId = 0;

  // Applies the element's children; a missing or empty element logs a warning and keeps the defaults.
  // True when the setting is valid (its id is not 0).
  bool Parse(const IntrusivePtr<XMLElement>& element);
  bool IsValid() const { return settingId != 0; }
};

}  // namespace qlx
