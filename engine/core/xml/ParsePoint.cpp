/*
 * Fills a point from XML child elements through a table that ties each element name to a field and
 * its converter.
 */
#include "engine/core/xml/ParsePoint.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

void ParsePoint(Vector2i& point, const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  static const XMLKeyTable<Vector2i> keys = {
      {"x", XMLField(&Vector2i::x, ToInt)},
      {"y", XMLField(&Vector2i::y, ToInt)},
  };
  keys.Read(point, *element);
}

}  // namespace qlx
