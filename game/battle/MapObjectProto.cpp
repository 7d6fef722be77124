#include "game/battle/MapObjectProto.h"

#include <algorithm>
#include <array>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/MapDataText.h"
#include "game/battle/MapElementProto.h"

namespace qlx {

namespace {

constexpr std::array<int32_t, MapObjectProto::kTypeCount> kStateCounts = {1, 2, 3, 2, 2, 2, 2};
constexpr int32_t kContainerType = 2;

IntrusivePtr<SceneNode> LoadLayeredNode(const IntrusivePtr<XMLElement>& element, int32_t layer) {
  IntrusivePtr<SceneNode> node = SceneRepository::Instance().LoadNode(element, nullptr, "mapobject");
  if (node) node->SetLayer(layer, true);
  return node;
}

IntrusivePtr<SceneNode> CopyWithoutChildren(const IntrusivePtr<SceneNode>& node) {
  return node ? MakeIntrusive<SceneNode>(*node) : nullptr;
}

}  // namespace

MapObjectProto::MapObjectProto(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "name") {
      SetName(text);
    } else if (child.name == "type") {
      type = ToInt(text);
    } else if (child.name == "hp") {
      hp = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "title") {
      title = text;
    } else if (child.name == "covernode") {
      coverNode = LoadLayeredNode(child.element, kCoverLayer);
    } else if (child.name == "groundnode") {
      groundNode = LoadLayeredNode(child.element, kGroundLayer);
    } else if (child.name == "mapelement") {
      auto mapElement = MakeIntrusive<MapElementProto>(*child.element);
      if (mapElement->x < 0 || mapElement->y < 0 || mapElement->x > kMaxElementCell ||
          mapElement->y > kMaxElementCell) {
        LogLine(LogLevel::Warning) << GetName() << ": invalid element position: (" << mapElement->x << ", "
                                   << mapElement->y << ")";
        continue;
      }
      width = std::max<int16_t>(width, int16_t(mapElement->x + 1));
      height = std::max<int16_t>(height, int16_t(mapElement->y + 1));
      elements.push_back(mapElement);
    }
  }
  if (type < 0 || type >= kTypeCount) {
    LogLine(LogLevel::Warning) << "MapObjectProto::MapObjectProto: unknown type: " << type;
  }
  // A container shows nothing in state 0.
  if (type == kContainerType) {
    for (const auto& mapElement : elements) {
      if (mapElement->states.empty()) continue;
      mapElement->states.front().height = 0;
      mapElement->states.front().node = MakeIntrusive<SceneNode>();
    }
  }
}

MapObjectProto::~MapObjectProto() = default;

int32_t MapObjectProto::StateCount(int32_t type) {
  return type >= 0 && type < kTypeCount ? kStateCounts[size_t(type)] : 1;
}

IntrusivePtr<SceneNode> MapObjectProto::CreateCoverNode() const { return CopyWithoutChildren(coverNode); }

IntrusivePtr<SceneNode> MapObjectProto::CreateGroundNode() const { return CopyWithoutChildren(groundNode); }

}  // namespace qlx
