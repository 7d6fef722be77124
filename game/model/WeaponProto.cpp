#include "game/model/WeaponProto.h"

#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "game/model/ModelTables.h"

namespace qlx {

WeaponProto::WeaponProto(const XMLElement& element) : StuffProto(element) {
  for (const auto& child : element.GetChildren()) {
    if (child.name != "weapontype") continue;
    weaponType = -1;
    for (size_t type = 0; type < WeaponTypeNames.size(); ++type) {
      if (child.element->GetText() == WeaponTypeNames[type]) weaponType = static_cast<int32_t>(type);
    }
  }
}

int32_t WeaponProto::GetSkillIndex() const {
  return weaponType >= 0 && weaponType < static_cast<int32_t>(WeaponTypeNames.size()) ? weaponType : -1;
}

std::u16string WeaponProto::GetIconMarkup() const {
  const int32_t type = GetSkillIndex();
  if (type < 0) return {};
  return u"#{s_" + WidenString(WeaponTypeNames[static_cast<size_t>(type)]) + u"}";
}

}  // namespace qlx
