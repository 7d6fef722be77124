#include "game/battle/RandomCompound.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDataText.h"

namespace qlx {

RandomCompound::RandomCompound(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "name") {
      compounds.push_back(MapDataRepository::Instance().FindCompound(text));
    } else if (child.name == "chance") {
      chance = static_cast<float>(ToDouble(text));
    } else if (child.name == "maxcount") {
      maxcount = TextToCount(text, "RandomCompound::RandomCompound");
    } else if (child.name == "importantlevel") {
      importance = ToInt(text);
    }
  }
}

RandomCompound::~RandomCompound() = default;

}  // namespace qlx
