#include "game/battle/GroundCompound.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GroundKind.h"
#include "game/battle/MapElementGroup.h"

namespace qlx {

namespace {

void ReadThickness(GroundCompound& compound, const std::string& text) {
  compound.thickness = ToInt(text);
  if (compound.thickness > GroundCompound::kMaxThickness) {
    LogLine(LogLevel::Warning) << "GroundCompound::GroundCompound: fill_thickness too large: "
                               << compound.thickness;
    compound.thickness = GroundCompound::kMaxThickness;
  }
}

void AddDirection(GroundCompound& compound, const std::string& text) {
  const int32_t direction = ToInt(text);
  if (direction < 0 || direction >= GroundCompound::kDirectionCount) {
    LogLine(LogLevel::Warning) << "GroundCompound::GroundCompound: invalid fill_direction: " << direction;
    return;
  }
  compound.directions[size_t(direction)] = 1;
}

const XMLKeyTable<GroundCompound>& Keys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<GroundCompound> keys = {
      {"visual",
       [](GroundCompound& c, V v) {
         c.visual = SceneRepository::Instance().LoadNode(v.element, nullptr, "mapgroundcompound");
       }},
      {"group",
       [](GroundCompound& c, V v) {
         auto group = MakeIntrusive<MapElementGroup>(*v.element);
         if (group->IsUsable()) c.groups.push_back(group);
       }},
      {"replaceground", [](GroundCompound& c, V v) { c.replacementKind = GroundKindFromName(v.text); }},
      {"fill_thickness", [](GroundCompound& c, V v) { ReadThickness(c, v.text); }},
      {"fill_length", XMLField(&GroundCompound::length, ToInt)},
      {"fill_direction", [](GroundCompound& c, V v) { AddDirection(c, v.text); }},
  };
  return keys;
}

}  // namespace

GroundCompound::GroundCompound() = default;

GroundCompound::GroundCompound(const XMLElement* document) {
  if (document == nullptr || document->GetChildren().empty() ||
      document->GetChildren().front().name != "mapgroundcompound") {
    LogLine(LogLevel::Warning) << "Invalid map ground compound found";
    return;
  }
  const XMLElement& root = *document->GetChildren().front().element;
  Keys().Read(*this, root);
}

GroundCompound::~GroundCompound() = default;

}  // namespace qlx
