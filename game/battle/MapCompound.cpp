#include "game/battle/MapCompound.h"

#include <algorithm>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/GroundKind.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDataText.h"
#include "game/battle/MapElementGroup.h"
#include "game/battle/MapObjectProto.h"

namespace qlx {

namespace {

constexpr int16_t kDefaultTileStep = 3;

int16_t TileStep(const std::string& text) {
  const int16_t step = static_cast<int16_t>(StringToUShort(text));
  if (step < 0) LogLine(LogLevel::Warning) << "MapCompound::MapCompound: invalid tile step: " << step;
  return step > 0 ? step : kDefaultTileStep;
}

void AddKnownKind(std::vector<int32_t>& kinds, const std::string& name) {
  const int32_t kind = GroundKindFromName(name);
  if (kind != kGroundNone) kinds.push_back(kind);
}

}  // namespace

MapCompound::MapCompound() = default;

MapCompound::MapCompound(const XMLElement* document) {
  if (document == nullptr || document->GetChildren().empty() ||
      document->GetChildren().front().name != "mapcompound") {
    LogLine(LogLevel::Warning) << "Invalid map compound found.";
    return;
  }
  MapDataRepository& repository = MapDataRepository::Instance();
  const XMLElement& root = *document->GetChildren().front().element;
  for (const auto& child : root.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "replaceground") {
      replacementGround = GroundKindFromName(text);
    } else if (child.name == "avoiddistance") {
      avoidDistance = static_cast<float>(ToDouble(text));
    } else if (child.name == "enableinterception") {
      interception = StringToBool(text) ? 1 : 0;
    } else if (child.name == "avoidground") {
      AddKnownKind(avoidGround, text);
    } else if (child.name == "needground") {
      AddKnownKind(needGround, text);
    } else if (child.name == "avoidmapobject") {
      IntrusivePtr<MapObjectProto> proto = repository.FindObjectProto(text);
      if (proto) {
        avoidObjects.push_back(proto);
      } else {
        LogLine(LogLevel::Warning) << "Unknown MapObject: " << text;
      }
    } else if (child.name == "group") {
      auto group = MakeIntrusive<MapElementGroup>(*child.element);
      if (group->IsUsable()) groups.push_back(group);
    } else if (child.name == "tile") {
      ReadTile(*child.element);
    } else if (child.name == "chain") {
      ReadChain(*child.element);
    }
  }
}

MapCompound::~MapCompound() = default;

void MapCompound::ReadTile(const XMLElement& element) {
  Tile tile;
  tile.x = static_cast<int16_t>(StringToUShort(element.GetAttribute("x")));
  tile.y = static_cast<int16_t>(StringToUShort(element.GetAttribute("y")));
  tile.w = static_cast<int16_t>(StringToUShort(element.GetAttribute("w")));
  tile.h = static_cast<int16_t>(StringToUShort(element.GetAttribute("h")));
  tile.sx = TileStep(element.GetAttribute("sx"));
  tile.sy = TileStep(element.GetAttribute("sy"));
  for (const char* attribute : {"mapobject1", "mapobject2", "mapobject3"}) {
    IntrusivePtr<MapObjectProto> proto =
        MapDataRepository::Instance().FindObjectProto(element.GetAttribute(attribute));
    if (proto) tile.candidates.push_back(proto);
  }
  if (!tile.candidates.empty()) tiles.push_back(std::move(tile));
}

void MapCompound::ReadChain(const XMLElement& element) {
  for (const auto& child : element.GetChildren()) {
    const std::string& text = child.element->GetText();
    if (child.name == "maxsegmentcount") {
      maxSegmentCount = ToInt(text);
      continue;
    }
    const auto* part = std::find(kChainPartNames.begin(), kChainPartNames.end(), child.name);
    if (part == kChainPartNames.end() || text.empty()) continue;
    chainParts[size_t(part - kChainPartNames.begin())] = MapDataRepository::Instance().FindObjectProto(text);
  }
}

bool MapCompound::AcceptsGround(int32_t kind) const {
  return needGround.empty() || std::find(needGround.begin(), needGround.end(), kind) != needGround.end();
}

bool MapCompound::AvoidsGround(int32_t kind) const {
  return std::find(avoidGround.begin(), avoidGround.end(), kind) != avoidGround.end();
}

bool MapCompound::AvoidsObject(const IntrusivePtr<MapObjectProto>& prototype) const {
  return std::find(avoidObjects.begin(), avoidObjects.end(), prototype) != avoidObjects.end();
}

}  // namespace qlx
