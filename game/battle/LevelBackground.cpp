#include "game/battle/LevelBackground.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/MapDataText.h"

namespace qlx {

LevelBackground::LevelBackground(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    if (child.name == "ground") {
      groundNodePath = child.element->GetText();
    } else if (child.name == "groundelement") {
      GroundElement ground;
      for (const auto& value : child.element->GetChildren()) {
        if (value.name == "node") {
          ground.nodePath = value.element->GetText();
        } else if (value.name == "maxcount") {
          ground.count = TextToCount(value.element->GetText(), "LevelBackground::LevelBackground");
        }
      }
      if (ground.nodePath.empty()) {
        LogLine(LogLevel::Warning) << "Empty ground element found";
        continue;
      }
      groundElements.push_back(std::move(ground));
    }
  }
}

LevelBackground::~LevelBackground() = default;

}  // namespace qlx
