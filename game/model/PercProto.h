#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"

namespace qlx {

class XMLElement;

// A unit or clan perk prototype from a "perc" element.
class PercProto : public Counted {
 public:
  explicit PercProto(const XMLElement& element);

  uint16_t id = 0xFFFF;
};

}  // namespace qlx
