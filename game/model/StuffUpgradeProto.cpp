/*
 * Adds the upgrade's own three fields to the common prototype data, turning the type name into a
 * slot index.
 */
#include "game/model/StuffUpgradeProto.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

// Index in WeaponUpgradeKindNames; -1 for an unknown name.
int32_t UpgradeType(const std::string& text) {
  // The comparison is exact, so a name in different case also stays at -1.
  int32_t type = -1;
  for (size_t slot = 0; slot < WeaponUpgradeKindNames.size(); ++slot) {
    if (text == WeaponUpgradeKindNames[slot]) type = static_cast<int32_t>(slot);
  }
  return type;
}

const XMLKeyTable<StuffUpgradeProto>& StuffUpgradeProtoKeys() {
  static const XMLKeyTable<StuffUpgradeProto> keys = {
      {"type", [](StuffUpgradeProto& p, const XMLKeyValue& v) { p.type = UpgradeType(v.text); }},
      {"forprotoid", XMLField(&StuffUpgradeProto::forProtoId, StringToUShort)},
      {"installedprotoid", XMLField(&StuffUpgradeProto::installedProtoId, StringToUShort)},
  };
  return keys;
}

}  // namespace

// The base constructor reads the common children first. The defaults of this class are set after
// that, so its own fields can only be read here in the body, in a second pass over the same
// element.
StuffUpgradeProto::StuffUpgradeProto(const XMLElement& element) : StuffProto(element) {
  StuffUpgradeProtoKeys().Read(*this, element);
}

}  // namespace qlx
