#include "game/model/MedkitProto.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

const XMLKeyTable<MedkitProto>& Keys() {
  static const XMLKeyTable<MedkitProto> keys = {{"hp", XMLField(&MedkitProto::hp, ToInt)}};
  return keys;
}

}  // namespace

MedkitProto::MedkitProto(const XMLElement& element) : StuffProto(element) { Keys().Read(*this, element); }

}  // namespace qlx
