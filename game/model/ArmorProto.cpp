/*
 * Reads the armour part of an item prototype: the resistance limits and one resistance for each
 * damage kind. The damage kind names themselves serve as XML keys, so the table is completed in a
 * loop, and the name's index is also the slot in the array.
 */
#include "game/model/ArmorProto.h"

#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/model/FigureNumbers.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

const XMLKeyTable<ArmorProto>& ArmorProtoKeys() {
  static const XMLKeyTable<ArmorProto> keys = [] {
    XMLKeyTable<ArmorProto> table = {
        {"mindamageresistance", XMLField(&ArmorProto::minDamageResistance, ParseDataFloat)},
        {"maxdamageresistance", XMLField(&ArmorProto::maxDamageResistance, ParseDataFloat)},
    };
    for (size_t kind = 0; kind < DamageKindNames.size(); ++kind) {
      // The index is captured by value because the handler runs long after the loop variable is
      // gone.
      table.Add({std::string(DamageKindNames[kind]), [kind](ArmorProto& p, const XMLKeyValue& v) {
                   p.resistances[kind] = ParseDataFloat(v.text);
                 }});
    }
    return table;
  }();
  return keys;
}

}  // namespace

// The element is read twice, first by the base class for the common fields and then here for the
// armour keys.
ArmorProto::ArmorProto(const XMLElement& element) : StuffProto(element) {
  ArmorProtoKeys().Read(*this, element);
}

}  // namespace qlx
