#pragma once

#include <array>

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 4: ammunition.
class SupplyProto : public StuffProto {
 public:
  explicit SupplyProto(const XMLElement& element);

  int32_t GetKind() const override { return 4; }
  std::u16string GetIconMarkup() const override { return u"#{s_ammo}"; }

  std::array<float, 7> damageKinds{};  // by DamageKindNames
};

}  // namespace qlx
