#pragma once

#include "game/model/StuffProto.h"

namespace qlx {

struct UnitStats;

// Prototype of kind 5: an optic.
class OpticProto : public StuffProto {
 public:
  explicit OpticProto(const XMLElement& element);

  int32_t GetKind() const override { return 5; }
  std::u16string GetIconMarkup() const override { return u"#{s_optic}"; }

  // viewradius plus the radius_optic perk effect of the stats.
  float GetViewRadius(const UnitStats* stats) const;

  float viewRadius = 1.0f;
};

}  // namespace qlx
