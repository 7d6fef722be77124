#include "game/model/Ability.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

Ability::Ability(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    if (child.name == "id") id = StringToUShort(child.element->GetText());
  }
}

}  // namespace qlx
