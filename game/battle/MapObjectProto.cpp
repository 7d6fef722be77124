/*
 * Builds a map object prototype from its XML element and hands out nodes for placed items. A key
 * table fills the fields, and each accepted map element also grows the footprint. The constructor
 * looks at the type only after the whole element is read, so the container step does not depend on
 * where the type stands among the keys.
 */
#include "game/battle/MapObjectProto.h"

#include <algorithm>
#include <array>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/MapElementProto.h"

namespace qlx {

namespace {

// Indexed by object type. Raising kTypeCount without adding a number here would compile and give
// the new type 0 states.
constexpr std::array<int32_t, MapObjectProto::kTypeCount> kStateCounts = {1, 2, 3, 2, 2, 2, 2};
constexpr int32_t kContainerType = 2;

IntrusivePtr<SceneNode> LoadLayeredNode(const IntrusivePtr<XMLElement>& element, int32_t layer) {
  IntrusivePtr<SceneNode> node = SceneRepository::Instance().LoadNode(element, nullptr, "mapobject");
  // A null node is passed on as it is, and CreateCoverNode or CreateGroundNode then returns null
  // too.
  if (node) node->SetLayer(layer, true);
  return node;
}

IntrusivePtr<SceneNode> CopyWithoutChildren(const IntrusivePtr<SceneNode>& node) {
  return node ? MakeIntrusive<SceneNode>(*node) : nullptr;
}

void AddElement(MapObjectProto& proto, const XMLElement& element) {
  auto mapElement = MakeIntrusive<MapElementProto>(element);
  // Checked before the footprint grows: x = 253 is accepted and gives width 254, while x = 254 is
  // logged and leaves both the footprint and the list alone.
  if (mapElement->x < 0 || mapElement->y < 0 || mapElement->x > MapObjectProto::kMaxElementCell ||
      mapElement->y > MapObjectProto::kMaxElementCell) {
    LogLine(LogLevel::Warning) << proto.GetName() << ": invalid element position: (" << mapElement->x << ", "
                               << mapElement->y << ")";
    return;
  }
  // The footprint only grows: elements at x = 2 and then x = 0 leave the width at 3.
  proto.width = std::max<int16_t>(proto.width, int16_t(mapElement->x + 1));
  proto.height = std::max<int16_t>(proto.height, int16_t(mapElement->y + 1));
  proto.elements.push_back(mapElement);
}

const XMLKeyTable<MapObjectProto>& MapObjectProtoKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<MapObjectProto> keys = {
      {"name", [](MapObjectProto& p, V v) { p.SetName(v.text); }},
      {"type", XMLField(&MapObjectProto::type, ToInt)},
      {"hp", XMLField(&MapObjectProto::hp, StringToUShort)},
      {"title", XMLField(&MapObjectProto::title)},
      {"covernode",
       [](MapObjectProto& p, V v) { p.coverNode = LoadLayeredNode(v.element, MapObjectProto::kCoverLayer); }},
      {"groundnode", [](MapObjectProto& p,
                        V v) { p.groundNode = LoadLayeredNode(v.element, MapObjectProto::kGroundLayer); }},
      {"mapelement", [](MapObjectProto& p, V v) { AddElement(p, *v.element); }},
  };
  return keys;
}

}  // namespace

MapObjectProto::MapObjectProto(const XMLElement& element) {
  MapObjectProtoKeys().Read(*this, element);
  // An unknown type is kept; StateCount answers 1 for it.
  if (type < 0 || type >= kTypeCount) {
    LogLine(LogLevel::Warning) << "MapObjectProto::MapObjectProto: unknown type: " << type;
  }
  // A container shows nothing in state 0.
  if (type == kContainerType) {
    for (const auto& mapElement : elements) {
      // front() needs at least one state, so an element without states is passed over.
      if (mapElement->states.empty()) continue;
      mapElement->states.front().height = 0;
      // Each element gets an empty node of its own, not null and not shared.
      mapElement->states.front().node = MakeIntrusive<SceneNode>();
    }
  }
}

MapObjectProto::~MapObjectProto() = default;

int32_t MapObjectProto::StateCount(int32_t type) {
  // The range test comes first because a negative type cast to size_t would index far past the
  // table.
  return type >= 0 && type < kTypeCount ? kStateCounts[size_t(type)] : 1;
}

IntrusivePtr<SceneNode> MapObjectProto::CreateCoverNode() const { return CopyWithoutChildren(coverNode); }

IntrusivePtr<SceneNode> MapObjectProto::CreateGroundNode() const { return CopyWithoutChildren(groundNode); }

}  // namespace qlx
