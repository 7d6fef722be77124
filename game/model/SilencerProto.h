#pragma once

#include <array>

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 8: an installed silencer.
class SilencerProto : public StuffProto {
 public:
  explicit SilencerProto(const XMLElement& element);

  int32_t GetKind() const override { return 8; }

  // Added to the damage kinds of the weapon that carries it in slot 0; critical power defaults to 0.5.
  std::array<float, 7> damageKinds{0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace qlx
