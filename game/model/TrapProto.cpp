/*
 * Builds trap prototypes from XML: StuffProto reads the element first, then a key table shared by
 * all traps fills the trap's own fields. The weapon is resolved by id during construction, so the
 * repository must be able to supply it by then.
 */
#include "game/model/TrapProto.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/model/FigureNumbers.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/WeaponProto.h"

namespace qlx {

namespace {

void ReadWeapon(TrapProto& trap, const XMLKeyValue& value) {
  const auto weaponId = StringToUShort(value.text);
  IntrusivePtr<StuffProto> found = PrototypeRepository::Instance().FindStuff(weaponId);
  // The kind is tested before the cast, which does no check of its own. An id of another kind
  // leaves weapon null and gets the same warning as an unknown id.
  trap.weapon = found && found->GetKind() == 1 ? StaticPointerCast<WeaponProto>(found) : nullptr;
  if (!trap.weapon) LogLine(LogLevel::Warning) << "Cannot find Trap weapon. ID: " << weaponId;
}

const XMLKeyTable<TrapProto>& TrapProtoKeys() {
  static const XMLKeyTable<TrapProto> keys = {
      {"weapon", ReadWeapon},
      {"placedvisual", XMLField(&TrapProto::placedVisual)},
      {"activateradius", XMLField(&TrapProto::activateRadius, ParseDataFloat)},
      {"viewradius", XMLField(&TrapProto::viewRadius, ParseDataFloat)},
      {"detectlevel", XMLField(&TrapProto::detectLevel, ToInt)},
      {"skilldetectlevel", XMLField(&TrapProto::skillDetectLevel, ParseDataFloat)},
  };
  return keys;
}

}  // namespace

TrapProto::TrapProto(const XMLElement& element) : StuffProto(element) {
  TrapProtoKeys().Read(*this, element);
}

// Defined here because the header only forward-declares WeaponProto, while releasing the weapon
// pointer needs the full type.
TrapProto::~TrapProto() = default;

}  // namespace qlx
