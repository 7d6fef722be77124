/*
 * Reads one state of an element from XML and supplies scene nodes for it. The loaded node serves
 * as a template: it gets its layer once after reading, and CreateNode then clones it for each use,
 * so callers never receive the template itself.
 */
#include "game/battle/MapElementState.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr int32_t kFlatElementLayer = 1;
constexpr int32_t kStandingElementLayer = 4;

const XMLKeyTable<MapElementState>& MapElementStateKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<MapElementState> keys = {
      {"obstacletype", XMLField(&MapElementState::obstacleType, ToInt)},
      {"height", XMLField(&MapElementState::height, StringToUShort)},
      {"zoneoffsetx",
       [](MapElementState& s, V v) { s.zoneOffset.x = static_cast<int16_t>(StringToUShort(v.text)); }},
      {"zoneoffsety",
       [](MapElementState& s, V v) { s.zoneOffset.y = static_cast<int16_t>(StringToUShort(v.text)); }},
      {"node", [](MapElementState& s,
                  V v) { s.node = SceneRepository::Instance().LoadNode(v.element, nullptr, "mapelement"); }},
  };
  return keys;
}

}  // namespace

// Copies of a state share one template node, since only the pointer is copied.
MapElementState::MapElementState() = default;
MapElementState::MapElementState(const MapElementState&) = default;
MapElementState& MapElementState::operator=(const MapElementState&) = default;
MapElementState::~MapElementState() = default;

// A state without a height keeps 0, so its node goes on the flat layer; height 1 is already
// standing.
MapElementState::MapElementState(const XMLElement& element) {
  MapElementStateKeys().Read(*this, element);
  // After all children, so the order of "height" and "node" does not matter.
  if (node) node->SetLayer(height < 1 ? kFlatElementLayer : kStandingElementLayer, true);
}

IntrusivePtr<SceneNode> MapElementState::CreateNode() const {
  if (!node) return nullptr;
  auto copy = StaticPointerCast<SceneNode>(node->CloneTree(true));
  // The shift is applied to the copy, so the template's times stay unchanged for the next clone.
  copy->ShiftTime(copy->Now(), true);
  return copy;
}

}  // namespace qlx
