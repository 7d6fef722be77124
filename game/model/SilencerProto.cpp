/*
 * Builds a silencer prototype from an XML element: the base class takes the element first, then a
 * table with one key per damage kind parses floats into the array.
 */
#include "game/model/SilencerProto.h"

#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/model/FigureNumbers.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

const XMLKeyTable<SilencerProto>& SilencerProtoKeys() {
  static const XMLKeyTable<SilencerProto> keys = [] {
    XMLKeyTable<SilencerProto> table({});
    for (size_t kind = 0; kind < DamageKindNames.size(); ++kind) {
      // The index is captured by value, so each key still writes its own entry after the loop.
      table.Add({std::string(DamageKindNames[kind]), [kind](SilencerProto& p, const XMLKeyValue& v) {
                   p.damageKinds[kind] = ParseDataFloat(v.text);
                 }});
    }
    return table;
  }();
  return keys;
}

}  // namespace

SilencerProto::SilencerProto(const XMLElement& element) : StuffProto(element) {
  SilencerProtoKeys().Read(*this, element);
}

}  // namespace qlx
