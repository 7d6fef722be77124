#include "game/model/StuffUpgradeProto.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "game/model/ModelTables.h"

namespace qlx {

StuffUpgradeProto::StuffUpgradeProto(const XMLElement& element) : StuffProto(element) {
  for (const auto& child : element.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "type") {
      type = -1;
      for (size_t slot = 0; slot < WeaponUpgradeKindNames.size(); ++slot) {
        if (text == WeaponUpgradeKindNames[slot]) type = static_cast<int32_t>(slot);
      }
    } else if (child.name == "forprotoid") {
      forProtoId = StringToUShort(text);
    } else if (child.name == "installedprotoid") {
      installedProtoId = StringToUShort(text);
    }
  }
}

}  // namespace qlx
