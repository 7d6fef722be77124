/*
 * Fills a group from XML through a table that maps each key to a setter, so supporting a new key
 * means adding a table entry. Prototype names are resolved while reading, so the repository must
 * already hold them.
 */
#include "game/battle/MapElementGroup.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapObjectProto.h"

namespace qlx {

namespace {

const XMLKeyTable<MapElementGroup>& MapElementGroupKeys() {
  using V = const XMLKeyValue&;
  // Built once and shared by all groups. A name without a prototype is dropped silently, which can
  // leave the group without candidates.
  static const XMLKeyTable<MapElementGroup> keys = {
      {"mapobject",
       [](MapElementGroup& g, V v) {
         IntrusivePtr<MapObjectProto> proto = MapDataRepository::Instance().FindObjectProto(v.text);
         if (proto) g.candidates.push_back(proto);
       }},
      {"x", [](MapElementGroup& g, V v) { g.offset.x = static_cast<int16_t>(StringToUShort(v.text)); }},
      {"y", [](MapElementGroup& g, V v) { g.offset.y = static_cast<int16_t>(StringToUShort(v.text)); }},
      {"chance", XMLField(&MapElementGroup::chance, ToDouble)},
  };
  return keys;
}

}  // namespace

MapElementGroup::MapElementGroup(const XMLElement& element) { MapElementGroupKeys().Read(*this, element); }

MapElementGroup::~MapElementGroup() = default;

}  // namespace qlx
