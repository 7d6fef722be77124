#include "game/battle/FixedCompound.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/GroundCompound.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDataText.h"

namespace qlx {

FixedCompound::FixedCompound(const XMLElement& element) {
  MapDataRepository& repository = MapDataRepository::Instance();
  for (const auto& child : element.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "chance") {
      chance = static_cast<float>(ToDouble(text));
    } else if (child.name == "dispersion") {
      dispersion = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "x") {
      cell.x = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "y") {
      cell.y = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "groundcompound") {
      groundCompounds.push_back(repository.FindGroundCompound(text));
    } else if (child.name == "compound") {
      compounds.push_back(repository.FindCompound(text));
    }
  }
}

FixedCompound::~FixedCompound() = default;

}  // namespace qlx
