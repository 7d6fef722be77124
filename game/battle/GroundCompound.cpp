#include "game/battle/GroundCompound.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GroundKind.h"
#include "game/battle/MapDataText.h"
#include "game/battle/MapElementGroup.h"

namespace qlx {

GroundCompound::GroundCompound() = default;

GroundCompound::GroundCompound(const XMLElement* document) {
  if (document == nullptr || document->GetChildren().empty() ||
      document->GetChildren().front().name != "mapgroundcompound") {
    LogLine(LogLevel::Warning) << "Invalid map ground compound found";
    return;
  }
  const XMLElement& root = *document->GetChildren().front().element;
  for (const auto& child : root.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "visual") {
      visual = SceneRepository::Instance().LoadNode(child.element, nullptr, "mapgroundcompound");
    } else if (child.name == "group") {
      auto group = MakeIntrusive<MapElementGroup>(*child.element);
      if (group->IsUsable()) groups.push_back(group);
    } else if (child.name == "replaceground") {
      replacementKind = GroundKindFromName(text);
    } else if (child.name == "fill_thickness") {
      thickness = ToInt(text);
      if (thickness > kMaxThickness) {
        LogLine(LogLevel::Warning) << "GroundCompound::GroundCompound: fill_thickness too large: "
                                   << thickness;
        thickness = kMaxThickness;
      }
    } else if (child.name == "fill_length") {
      length = ToInt(text);
    } else if (child.name == "fill_direction") {
      const int32_t direction = ToInt(text);
      if (direction < 0 || direction >= kDirectionCount) {
        LogLine(LogLevel::Warning) << "GroundCompound::GroundCompound: invalid fill_direction: " << direction;
        continue;
      }
      directions[size_t(direction)] = 1;
    }
  }
}

GroundCompound::~GroundCompound() = default;

}  // namespace qlx
