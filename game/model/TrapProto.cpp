#include "game/model/TrapProto.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/WeaponProto.h"

namespace qlx {

TrapProto::TrapProto(const XMLElement& element) : StuffProto(element) {
  for (const auto& child : element.GetChildren()) {
    if (child.name != "weapon") continue;
    const auto weaponId = StringToUShort(child.element->GetText());
    IntrusivePtr<StuffProto> found = PrototypeRepository::Instance().FindStuff(weaponId);
    weapon = found && found->GetKind() == 1 ? StaticPointerCast<WeaponProto>(found) : nullptr;
    if (!weapon) LogLine(LogLevel::Warning) << "Cannot find Trap weapon. ID: " << weaponId;
  }
}

TrapProto::~TrapProto() = default;

}  // namespace qlx
