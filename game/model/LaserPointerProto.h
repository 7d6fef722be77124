#pragma once

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 9: an installed laser pointer.
class LaserPointerProto : public StuffProto {
 public:
  explicit LaserPointerProto(const XMLElement& element) : StuffProto(element) {}

  int32_t GetKind() const override { return 9; }
};

}  // namespace qlx
