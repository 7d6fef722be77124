#include "game/model/ClanMedalProto.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

ClanMedalProto::ClanMedalProto(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    if (child.name == "id") id = static_cast<int16_t>(StringToUShort(child.element->GetText()));
  }
}

}  // namespace qlx
