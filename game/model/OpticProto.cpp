/*
 * Reads an optic's view radius from XML through a one-entry key table and, on request, adds a perk
 * bonus taken from a unit's stats.
 */
#include "game/model/OpticProto.h"

#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/model/FigureNumbers.h"
#include "game/model/UnitStats.h"

namespace qlx {

namespace {

constexpr size_t kPerkRadiusOptic = 5;

const XMLKeyTable<OpticProto>& OpticProtoKeys() {
  static const XMLKeyTable<OpticProto> keys = {
      {"viewradius", XMLField(&OpticProto::viewRadius, ParseDataFloat)}};
  return keys;
}

}  // namespace

OpticProto::OpticProto(const XMLElement& element) : StuffProto(element) {
  OpticProtoKeys().Read(*this, element);
}

float OpticProto::GetViewRadius(const UnitStats* stats) const {
  float radius = viewRadius;
  // Null stats mean no bonus; a radius of 1.0 with an effect of 2 gives 3.0.
  if (stats != nullptr) radius += static_cast<float>(stats->perkEffects[kPerkRadiusOptic]);
  return radius;
}

}  // namespace qlx
