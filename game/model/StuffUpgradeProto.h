#pragma once

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 7: an upgrade made for one item, fitting one upgrade slot.
class StuffUpgradeProto : public StuffProto {
 public:
  explicit StuffUpgradeProto(const XMLElement& element);

  int32_t GetKind() const override { return 7; }
  std::u16string GetIconMarkup() const override { return u"#{s_upgrade}"; }

  // Index in WeaponUpgradeKindNames; -1 for an unknown name.
  int32_t type = -1;
  // The item the upgrade is made for (0: any).
  uint16_t forProtoId = 0;
  // The prototype the upgrade becomes when installed.
  uint16_t installedProtoId = 0;
};

}  // namespace qlx
