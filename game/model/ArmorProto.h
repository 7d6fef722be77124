#pragma once

#include <array>

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 0: armour.
class ArmorProto : public StuffProto {
 public:
  explicit ArmorProto(const XMLElement& element);

  int32_t GetKind() const override { return 0; }
  std::u16string GetIconMarkup() const override { return u"#{s_armor}"; }

  float minDamageResistance = 0.0f;  // fractions
  float maxDamageResistance = 0.0f;
  std::array<float, 7> resistances{};  // by DamageKindNames
};

}  // namespace qlx
