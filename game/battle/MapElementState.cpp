#include "game/battle/MapElementState.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/MapDataText.h"

namespace qlx {

namespace {

constexpr int32_t kFlatElementLayer = 1;
constexpr int32_t kStandingElementLayer = 4;

}  // namespace

MapElementState::MapElementState() = default;
MapElementState::MapElementState(const MapElementState&) = default;
MapElementState& MapElementState::operator=(const MapElementState&) = default;
MapElementState::~MapElementState() = default;

MapElementState::MapElementState(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "obstacletype") {
      obstacleType = ToInt(text);
    } else if (child.name == "height") {
      height = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "zoneoffsetx") {
      zoneOffset.x = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "zoneoffsety") {
      zoneOffset.y = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "node") {
      node = SceneRepository::Instance().LoadNode(child.element, nullptr, "mapelement");
    }
  }
  // After all children, so the order of "height" and "node" does not matter.
  if (node) node->SetLayer(height < 1 ? kFlatElementLayer : kStandingElementLayer, true);
}

IntrusivePtr<SceneNode> MapElementState::CreateNode() const {
  if (!node) return nullptr;
  auto copy = StaticPointerCast<SceneNode>(node->CloneTree(true));
  copy->ShiftTime(copy->Now(), true);
  return copy;
}

}  // namespace qlx
