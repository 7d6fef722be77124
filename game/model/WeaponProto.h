#pragma once

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 1: a weapon of one of the WeaponTypeNames types.
class WeaponProto : public StuffProto {
 public:
  explicit WeaponProto(const XMLElement& element);

  int32_t GetKind() const override { return 1; }
  // The weapon type when it is 0..10, else -1.
  int32_t GetSkillIndex() const override;
  // "#{s_" + type name + "}"; empty without a known type.
  std::u16string GetIconMarkup() const override;

  // Index in WeaponTypeNames; -1 for none.
  int32_t weaponType = -1;
};

}  // namespace qlx
