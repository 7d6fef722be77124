#include "game/model/Ability.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

const XMLKeyTable<Ability>& Keys() {
  static const XMLKeyTable<Ability> keys = {{"id", XMLField(&Ability::id, StringToUShort)}};
  return keys;
}

}  // namespace

Ability::Ability(const XMLElement& element) { Keys().Read(*this, element); }

}  // namespace qlx
