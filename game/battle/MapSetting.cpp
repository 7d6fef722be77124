#include "game/battle/MapSetting.h"

#include <limits>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/ParsePoint.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/BirdKind.h"
#include "game/battle/ElementTreeCopy.h"
#include "game/battle/FillGround.h"
#include "game/battle/FixedCompound.h"
#include "game/battle/GroundKind.h"
#include "game/battle/LevelBackground.h"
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
  Keys().Read(*this, root);
  if (!IsMapSize(width) || !IsMapSize(height)) {
    LogLine(LogLevel::Warning) << "MapSetting::MapSetting: invalid map size: " << width << "\u00d7" << height;
    sizeValid_ = false;
  }
}

MapSetting::~MapSetting() = default;

const XMLKeyTable<MapSetting>& MapSetting::Keys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<MapSetting> keys = {
      {"id", XMLField(&MapSetting::id, StringToUShort)},
      {"width", XMLField(&MapSetting::width, StringToUShort)},
      {"height", XMLField(&MapSetting::height, StringToUShort)},
      {"stuffpreset", XMLField(&MapSetting::stuffPreset)},
      {"startposition", [](MapSetting& s, V v) { s.ReadStartPosition(v.element); }},
      {"startpositionx",
       [](MapSetting& s, V v) { s.startCell.x = static_cast<int16_t>(StringToUShort(v.text)); }},
      {"startpositiony",
       [](MapSetting& s, V v) { s.startCell.y = static_cast<int16_t>(StringToUShort(v.text)); }},
      {"script", [](MapSetting& s, V v) { s.scriptElement = CopyElementTree(*v.element); }},
      {"soundsurround", [](MapSetting& s, V v) { s.soundSurroundElement = CopyElementTree(*v.element); }},
      {"enablebird", [](MapSetting& s, V v) { s.EnableBird(v.text); }},
      {"background", [](MapSetting& s, V v) { s.background = MakeIntrusive<LevelBackground>(*v.element); }},
      {"fillground", [](MapSetting& s, V v) { s.ReadFillGround(*v.element); }},
      {"compound", [](MapSetting& s, V v) { s.ReadRandomCompound(*v.element); }},
      {"fixedcompound", [](MapSetting& s, V v) { s.ReadFixedCompound(*v.element); }},
  };
  return keys;
}

bool MapSetting::IsValid() const { return id != 0 && sizeValid_; }

void MapSetting::ReadStartPosition(const IntrusivePtr<XMLElement>& element) {
  Vector2i point(-1, -1);
  ParsePoint(point, element);
  if (IsCellComponent(point.x) && IsCellComponent(point.y))
    startCells.emplace_back(int16_t(point.x), int16_t(point.y));
}

void MapSetting::EnableBird(const std::string& name) {
  const int32_t kind = BirdKindFromName(name);
  if (kind >= 0) enabledBirds.insert(kind);
}

void MapSetting::ReadRandomCompound(const XMLElement& element) {
  auto entry = MakeIntrusive<RandomCompound>(element);
  if (entry->IsUsable()) randomCompounds.push_back(entry);
}

void MapSetting::ReadFixedCompound(const XMLElement& element) {
  auto entry = MakeIntrusive<FixedCompound>(element);
  if (entry->IsUsable()) {
    fixedCompounds.push_back(entry);
  } else {
    LogLine(LogLevel::Warning) << "Invalid FixedCompound";
  }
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
