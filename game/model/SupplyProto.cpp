/*
 * Builds ammunition prototypes from XML: a key table made once on first use maps the damage kind
 * names to slots of damageKinds, and the constructor runs it after StuffProto has read the
 * element.
 */
#include "game/model/SupplyProto.h"

#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/model/FigureNumbers.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

const XMLKeyTable<SupplyProto>& SupplyProtoKeys() {
  static const XMLKeyTable<SupplyProto> keys = [] {
    XMLKeyTable<SupplyProto> table({});
    for (size_t kind = 0; kind < DamageKindNames.size(); ++kind) {
      // The lambda captures kind by value, so the name at position 2 fills damageKinds[2];
      // DamageKindNames may not outgrow that array.
      table.Add({std::string(DamageKindNames[kind]), [kind](SupplyProto& p, const XMLKeyValue& v) {
                   p.damageKinds[kind] = ParseDataFloat(v.text);
                 }});
    }
    return table;
  }();
  return keys;
}

}  // namespace

SupplyProto::SupplyProto(const XMLElement& element) : StuffProto(element) {
  SupplyProtoKeys().Read(*this, element);
}

}  // namespace qlx
