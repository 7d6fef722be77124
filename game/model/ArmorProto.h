#pragma once

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 0: armour.
class ArmorProto : public StuffProto {
 public:
  explicit ArmorProto(const XMLElement& element) : StuffProto(element) {}

  int32_t GetKind() const override { return 0; }
  std::u16string GetIconMarkup() const override { return u"#{s_armor}"; }
};

}  // namespace qlx
