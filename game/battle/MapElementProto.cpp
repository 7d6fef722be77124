#include "game/battle/MapElementProto.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/MapDataText.h"

namespace qlx {

MapElementProto::MapElementProto(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "x") {
      x = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "y") {
      y = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "zofs") {
      zofs = static_cast<float>(ToDouble(text));
    } else if (child.name == "state") {
      states.emplace_back(*child.element);
    }
  }
  if (states.empty()) LogLine(LogLevel::Warning) << "MapElement: state missed";
}

MapElementProto::~MapElementProto() = default;

bool MapElementProto::IsValidState(int32_t state) const {
  return state >= 0 && size_t(state) < states.size();
}

}  // namespace qlx
