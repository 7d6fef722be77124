/*
 * Reads one footprint element from XML through a key table and checks state numbers against the
 * records it collected. A state's number is its position in that list, so the order of the records
 * matters.
 */
#include "game/battle/MapElementProto.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

const XMLKeyTable<MapElementProto>& MapElementProtoKeys() {
  static const XMLKeyTable<MapElementProto> keys = {
      {"x", XMLField(&MapElementProto::x, StringToUShort)},
      {"y", XMLField(&MapElementProto::y, StringToUShort)},
      {"zofs", XMLField(&MapElementProto::zofs, ToDouble)},
      {"state", [](MapElementProto& p, const XMLKeyValue& v) { p.states.emplace_back(*v.element); }},
  };
  return keys;
}

}  // namespace

MapElementProto::MapElementProto(const XMLElement& element) {
  MapElementProtoKeys().Read(*this, element);
  if (states.empty()) LogLine(LogLevel::Warning) << "MapElement: state missed";
}

MapElementProto::~MapElementProto() = default;

// With three records, states 0 to 2 are valid and 3 is not; without records none is. The sign is
// tested before the cast to unsigned.
bool MapElementProto::IsValidState(int32_t state) const {
  return state >= 0 && size_t(state) < states.size();
}

}  // namespace qlx
