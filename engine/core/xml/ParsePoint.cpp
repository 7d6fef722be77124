#include "engine/core/xml/ParsePoint.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

void ParsePoint(Vector2i& point, const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  for (const XMLElement::Child& child : element->GetChildren()) {
    if (child.name == "x") {
      point.x = ToInt(child.element->GetText());
    } else if (child.name == "y") {
      point.y = ToInt(child.element->GetText());
    }
  }
}

}  // namespace qlx
