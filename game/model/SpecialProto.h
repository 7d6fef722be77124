#pragma once

#include <cstdint>
#include <string>

#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 10: a special item.
class SpecialProto : public StuffProto {
 public:
  explicit SpecialProto(const XMLElement& element);

  int32_t GetKind() const override { return 10; }
  std::u16string GetIconMarkup() const override { return u"#{s_bodypart}"; }

  // A "$hierarchy." token, or empty.
  std::u16string note;
  // 1: the note is a format that receives the item's own text.
  int32_t kind = 0;
};

}  // namespace qlx
