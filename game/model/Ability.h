#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"

namespace qlx {

class XMLElement;

// An ability prototype from an "ability" element.
class Ability : public Counted {
 public:
  explicit Ability(const XMLElement& element);

  uint16_t id = 0;
};

}  // namespace qlx
