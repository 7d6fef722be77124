#pragma once

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 10: a special item.
class SpecialProto : public StuffProto {
 public:
  explicit SpecialProto(const XMLElement& element) : StuffProto(element) {}

  int32_t GetKind() const override { return 10; }
  std::u16string GetIconMarkup() const override { return u"#{s_bodypart}"; }
};

}  // namespace qlx
