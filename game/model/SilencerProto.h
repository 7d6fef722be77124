#pragma once

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 8: an installed silencer.
class SilencerProto : public StuffProto {
 public:
  explicit SilencerProto(const XMLElement& element) : StuffProto(element) {}

  int32_t GetKind() const override { return 8; }
};

}  // namespace qlx
