/*
 * Fills a state change from an XML element through a table that pairs each tag with the setter of
 * one field.
 */
#include "game/battle/ChangeStateObj.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

// "object", then the state tags.
const XMLKeyTable<ChangeStateObj>& ChangeStateKeys() {
  using V = const XMLKeyValue&;
  // Built on first use and then shared. A setter that is not called leaves its field at the
  // default, kUnchanged for the two numbers.
  static const XMLKeyTable<ChangeStateObj> keys = {
      {"object", [](ChangeStateObj& c, V v) { c.object = v.text; }},
      {"enable", [](ChangeStateObj& c, V v) { c.enable = ToInt(v.text); }},
      {"highlight", [](ChangeStateObj& c, V v) { c.highlight = ToInt(v.text); }},
  };
  return keys;
}

}  // namespace

ChangeStateObj::ChangeStateObj(const XMLElement& element) { ChangeStateKeys().Read(*this, element); }

ChangeStateObj::~ChangeStateObj() = default;

}  // namespace qlx
