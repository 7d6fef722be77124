#pragma once

#include "game/model/ModelTables.h"
#include "game/model/StuffProto.h"

namespace qlx {

// Prototype of kind 2: a medical kit.
class MedkitProto : public StuffProto {
 public:
  explicit MedkitProto(const XMLElement& element);

  int32_t GetKind() const override { return 2; }
  int32_t GetSkillIndex() const override { return kSkillMedikit; }
  std::u16string GetIconMarkup() const override { return u"#{s_medikit}"; }

  int32_t hp = 1;  // restored before the skill bonus
};

}  // namespace qlx
