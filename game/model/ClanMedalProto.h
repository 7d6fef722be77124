#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"

namespace qlx {

class XMLElement;

// A clan award prototype from a "medal" element.
class ClanMedalProto : public Counted {
 public:
  explicit ClanMedalProto(const XMLElement& element);

  int16_t id = 0;
};

}  // namespace qlx
