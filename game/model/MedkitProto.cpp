/*
 * Builds a medical kit prototype from XML, adding its own hp key to what the base class reads.
 */
#include "game/model/MedkitProto.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

const XMLKeyTable<MedkitProto>& MedkitProtoKeys() {
  static const XMLKeyTable<MedkitProto> keys = {{"hp", XMLField(&MedkitProto::hp, ToInt)}};
  return keys;
}

}  // namespace

MedkitProto::MedkitProto(const XMLElement& element) : StuffProto(element) {
  // This runs after hp has received its initial 1, so the value read is not overwritten.
  MedkitProtoKeys().Read(*this, element);
}

}  // namespace qlx
