#include "game/battle/MapSetting.h"

#include <limits>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/ParsePoint.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/BirdKind.h"
#include "game/battle/ElementTreeCopy.h"
#include "game/battle/FillGround.h"
#include "game/battle/FixedCompound.h"
#include "game/battle/GroundKind.h"
#include "game/battle/LevelBackground.h"
#include "game/battle/MapDataText.h"
#include "game/battle/RandomCompound.h"

namespace qlx {

namespace {

bool IsMapSize(int16_t size) { return size >= MapSetting::kMinMapSize && size <= MapSetting::kMaxMapSize; }

bool IsCellComponent(int32_t value) { return value >= 0 && value <= std::numeric_limits<int16_t>::max(); }

}  // namespace

MapSetting::MapSetting(const XMLElement* document) {
  if (document == nullptr || document->GetChildren().empty() ||
      document->GetChildren().front().name != "mapsetting") {
    LogLine(LogLevel::Warning) << "Invalid map setting found";
    return;
  }
  const XMLElement& root = *document->GetChildren().front().element;
  for (const auto& child : root.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "id") {
      id = StringToUShort(text);
    } else if (child.name == "width") {
      width = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "height") {
      height = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "stuffpreset") {
      stuffPreset = text;
    } else if (child.name == "startposition") {
      ReadStartPosition(child.element);
    } else if (child.name == "startpositionx") {
      startCell.x = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "startpositiony") {
      startCell.y = static_cast<int16_t>(StringToUShort(text));
    } else if (child.name == "script") {
      scriptElement = CopyElementTree(*child.element);
    } else if (child.name == "soundsurround") {
      soundSurroundElement = CopyElementTree(*child.element);
    } else if (child.name == "enablebird") {
      const int32_t kind = BirdKindFromName(text);
      if (kind >= 0) enabledBirds.insert(kind);
    } else if (child.name == "background") {
      background = MakeIntrusive<LevelBackground>(*child.element);
    } else if (child.name == "fillground") {
      ReadFillGround(*child.element);
    } else if (child.name == "compound") {
      auto entry = MakeIntrusive<RandomCompound>(*child.element);
      if (entry->IsUsable()) randomCompounds.push_back(entry);
    } else if (child.name == "fixedcompound") {
      auto entry = MakeIntrusive<FixedCompound>(*child.element);
      if (entry->IsUsable()) {
        fixedCompounds.push_back(entry);
      } else {
        LogLine(LogLevel::Warning) << "Invalid FixedCompound";
      }
    }
  }
  if (!IsMapSize(width) || !IsMapSize(height)) {
    LogLine(LogLevel::Warning) << "MapSetting::MapSetting: invalid map size: " << width << "\u00d7" << height;
    sizeValid_ = false;
  }
}

MapSetting::~MapSetting() = default;

bool MapSetting::IsValid() const { return id != 0 && sizeValid_; }

void MapSetting::ReadStartPosition(const IntrusivePtr<XMLElement>& element) {
  Vector2i point(-1, -1);
  ParsePoint(point, element);
  if (IsCellComponent(point.x) && IsCellComponent(point.y))
    startCells.emplace_back(int16_t(point.x), int16_t(point.y));
}

void MapSetting::ReadFillGround(const XMLElement& element) {
  const std::string name = element.GetAttribute("kind");
  const int32_t kind = GroundKindFromName(name);
  if (kind == kGroundNone) {
    LogLine(LogLevel::Warning) << "MapSetting::MapSetting: unknown fillground kind: " << name;
    return;
  }
  fillGrounds.push_back(
      MakeIntrusive<FillGround>(static_cast<int16_t>(StringToUShort(element.GetAttribute("x"))),
                                static_cast<int16_t>(StringToUShort(element.GetAttribute("y"))),
                                static_cast<int16_t>(StringToUShort(element.GetAttribute("w"))),
                                static_cast<int16_t>(StringToUShort(element.GetAttribute("h"))), kind));
}

}  // namespace qlx
