#pragma once

#include <string>

#include "game/model/ModelTables.h"
#include "game/model/StuffProto.h"

namespace qlx {

class WeaponProto;

// Prototype of kind 3: a trap that fires a weapon prototype.
class TrapProto : public StuffProto {
 public:
  // Looks the "weapon" id up in the repository; keeps it only when it names a weapon.
  explicit TrapProto(const XMLElement& element);
  ~TrapProto() override;

  int32_t GetKind() const override { return 3; }
  int32_t GetSkillIndex() const override { return kSkillTrap; }
  std::u16string GetIconMarkup() const override { return u"#{s_trap}"; }

  IntrusivePtr<WeaponProto> weapon;  // none for a sensor
  std::string placedVisual;          // the node file drawn for a planted trap
  float activateRadius = 1.5f;
  float viewRadius = 1.5f;  // what the planted trap lets its owner see
  int32_t detectLevel = 0;
  float skillDetectLevel = 0.0f;  // added per point of the trap skill
};

}  // namespace qlx
