#include "game/model/WeaponProto.h"

#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

// Index in WeaponTypeNames; -1 for an unknown name.
int32_t WeaponType(const std::string& text) {
  int32_t found = -1;
  for (size_t type = 0; type < WeaponTypeNames.size(); ++type) {
    if (text == WeaponTypeNames[type]) found = static_cast<int32_t>(type);
  }
  return found;
}

const XMLKeyTable<WeaponProto>& Keys() {
  static const XMLKeyTable<WeaponProto> keys = {
      {"weapontype", [](WeaponProto& p, const XMLKeyValue& v) { p.weaponType = WeaponType(v.text); }},
  };
  return keys;
}

}  // namespace

WeaponProto::WeaponProto(const XMLElement& element) : StuffProto(element) { Keys().Read(*this, element); }

int32_t WeaponProto::GetSkillIndex() const {
  return weaponType >= 0 && weaponType < static_cast<int32_t>(WeaponTypeNames.size()) ? weaponType : -1;
}

std::u16string WeaponProto::GetIconMarkup() const {
  const int32_t type = GetSkillIndex();
  if (type < 0) return {};
  return u"#{s_" + WidenString(WeaponTypeNames[static_cast<size_t>(type)]) + u"}";
}

}  // namespace qlx
