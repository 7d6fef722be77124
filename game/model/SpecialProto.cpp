/*
 * Builds a special item prototype from an XML element: the base class takes it first, then a
 * shared two-key table sets the note and its kind.
 */
#include "game/model/SpecialProto.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

const XMLKeyTable<SpecialProto>& SpecialProtoKeys() {
  static const XMLKeyTable<SpecialProto> keys = {
      {"note",
       [](SpecialProto& p, const XMLKeyValue& v) {
         // An empty value stays empty instead of becoming a bare prefix.
         p.note = v.text.empty() ? std::u16string{} : u"$hierarchy." + WidenString(v.text);
       }},
      {"kind", XMLField(&SpecialProto::kind, ToInt)},
  };
  return keys;
}

}  // namespace

SpecialProto::SpecialProto(const XMLElement& element) : StuffProto(element) {
  SpecialProtoKeys().Read(*this, element);
}

}  // namespace qlx
