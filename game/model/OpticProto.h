#pragma once

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 5: an optic.
class OpticProto : public StuffProto {
 public:
  explicit OpticProto(const XMLElement& element) : StuffProto(element) {}

  int32_t GetKind() const override { return 5; }
  std::u16string GetIconMarkup() const override { return u"#{s_optic}"; }
};

}  // namespace qlx
