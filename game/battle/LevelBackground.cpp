#include "game/battle/LevelBackground.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/MapDataText.h"

namespace qlx {

namespace {

const XMLKeyTable<LevelBackground::GroundElement>& GroundElementKeys() {
  using GroundElement = LevelBackground::GroundElement;
  static const XMLKeyTable<GroundElement> keys = {
      {"node", XMLField(&GroundElement::nodePath)},
      {"maxcount",
       [](GroundElement& g, const XMLKeyValue& v) {
         g.count = TextToCount(v.text, "LevelBackground::LevelBackground");
       }},
  };
  return keys;
}

void AddGroundElement(LevelBackground& background, const XMLElement& element) {
  LevelBackground::GroundElement ground;
  GroundElementKeys().Read(ground, element);
  if (ground.nodePath.empty()) {
    LogLine(LogLevel::Warning) << "Empty ground element found";
    return;
  }
  background.groundElements.push_back(std::move(ground));
}

const XMLKeyTable<LevelBackground>& Keys() {
  static const XMLKeyTable<LevelBackground> keys = {
      {"ground", XMLField(&LevelBackground::groundNodePath)},
      {"groundelement", [](LevelBackground& b, const XMLKeyValue& v) { AddGroundElement(b, *v.element); }},
  };
  return keys;
}

}  // namespace

LevelBackground::LevelBackground(const XMLElement& element) { Keys().Read(*this, element); }

LevelBackground::~LevelBackground() = default;

}  // namespace qlx
