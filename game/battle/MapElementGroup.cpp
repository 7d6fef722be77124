#include "game/battle/MapElementGroup.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDataText.h"
#include "game/battle/MapObjectProto.h"

namespace qlx {

MapElementGroup::MapElementGroup(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "mapobject") {
      IntrusivePtr<MapObjectProto> proto = MapDataRepository::Instance().FindObjectProto(text);
      if (proto) candidates.push_back(proto);
    } else if (child.name == "x") {
      offset.x = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "y") {
      offset.y = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "chance") {
      chance = static_cast<float>(ToDouble(text));
    }
  }
}

MapElementGroup::~MapElementGroup() = default;

}  // namespace qlx
