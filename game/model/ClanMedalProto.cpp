#include "game/model/ClanMedalProto.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

const XMLKeyTable<ClanMedalProto>& Keys() {
  static const XMLKeyTable<ClanMedalProto> keys = {{"id", XMLField(&ClanMedalProto::id, StringToUShort)}};
  return keys;
}

}  // namespace

ClanMedalProto::ClanMedalProto(const XMLElement& element) { Keys().Read(*this, element); }

}  // namespace qlx
