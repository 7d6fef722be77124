#include "game/battle/MapCompound.h"

#include <algorithm>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/GroundKind.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapElementGroup.h"
#include "game/battle/MapObjectProto.h"

namespace qlx {

namespace {

constexpr int16_t kDefaultTileStep = 3;

int16_t TileStep(const std::string& text) {
  const auto step = static_cast<int16_t>(StringToUShort(text));
  if (step < 0) LogLine(LogLevel::Warning) << "MapCompound::MapCompound: invalid tile step: " << step;
  return step > 0 ? step : kDefaultTileStep;
}

void AddKnownKind(std::vector<int32_t>& kinds, const std::string& name) {
  const int32_t kind = GroundKindFromName(name);
  if (kind != kGroundNone) kinds.push_back(kind);
}

void AddCandidate(MapCompound::Tile& tile, const XMLKeyValue& value) {
  IntrusivePtr<MapObjectProto> proto = MapDataRepository::Instance().FindObjectProto(value.text);
  if (proto) tile.candidates.push_back(proto);
}

// Attributes of "tile"; an absent one reads as the empty text.
const XMLKeyTable<MapCompound::Tile>& TileKeys() {
  using Tile = MapCompound::Tile;
  constexpr XMLKeyPlace kAttribute = XMLKeyPlace::kAttribute;
  static const XMLKeyTable<Tile> keys = {
      {"x", XMLField(&Tile::x, StringToUShort), kAttribute, ""},
      {"y", XMLField(&Tile::y, StringToUShort), kAttribute, ""},
      {"w", XMLField(&Tile::w, StringToUShort), kAttribute, ""},
      {"h", XMLField(&Tile::h, StringToUShort), kAttribute, ""},
      {"sx", [](Tile& t, const XMLKeyValue& v) { t.sx = TileStep(v.text); }, kAttribute, ""},
      {"sy", [](Tile& t, const XMLKeyValue& v) { t.sy = TileStep(v.text); }, kAttribute, ""},
      {"mapobject1", AddCandidate, kAttribute, ""},
      {"mapobject2", AddCandidate, kAttribute, ""},
      {"mapobject3", AddCandidate, kAttribute, ""},
  };
  return keys;
}

void ReadTile(MapCompound& compound, const XMLElement& element) {
  MapCompound::Tile tile;
  TileKeys().Read(tile, element);
  if (!tile.candidates.empty()) compound.tiles.push_back(std::move(tile));
}

const XMLKeyTable<MapCompound>& ChainKeys() {
  static const XMLKeyTable<MapCompound> keys = [] {
    XMLKeyTable<MapCompound> table = {{"maxsegmentcount", XMLField(&MapCompound::maxSegmentCount, ToInt)}};
    for (size_t part = 0; part < MapCompound::kChainPartCount; ++part) {
      table.Add({MapCompound::kChainPartNames[part], [part](MapCompound& c, const XMLKeyValue& v) {
                   if (!v.text.empty())
                     c.chainParts[part] = MapDataRepository::Instance().FindObjectProto(v.text);
                 }});
    }
    return table;
  }();
  return keys;
}

void AvoidObject(MapCompound& compound, const std::string& name) {
  IntrusivePtr<MapObjectProto> proto = MapDataRepository::Instance().FindObjectProto(name);
  if (proto) {
    compound.avoidObjects.push_back(proto);
  } else {
    LogLine(LogLevel::Warning) << "Unknown MapObject: " << name;
  }
}

void AddGroup(MapCompound& compound, const XMLElement& element) {
  auto group = MakeIntrusive<MapElementGroup>(element);
  if (group->IsUsable()) compound.groups.push_back(group);
}

const XMLKeyTable<MapCompound>& Keys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<MapCompound> keys = {
      {"replaceground", [](MapCompound& c, V v) { c.replacementGround = GroundKindFromName(v.text); }},
      {"avoiddistance", XMLField(&MapCompound::avoidDistance, ToDouble)},
      {"enableinterception", [](MapCompound& c, V v) { c.interception = StringToBool(v.text) ? 1 : 0; }},
      {"avoidground", [](MapCompound& c, V v) { AddKnownKind(c.avoidGround, v.text); }},
      {"needground", [](MapCompound& c, V v) { AddKnownKind(c.needGround, v.text); }},
      {"avoidmapobject", [](MapCompound& c, V v) { AvoidObject(c, v.text); }},
      {"group", [](MapCompound& c, V v) { AddGroup(c, *v.element); }},
      {"tile", [](MapCompound& c, V v) { ReadTile(c, *v.element); }},
      {"chain", [](MapCompound& c, V v) { ChainKeys().Read(c, *v.element); }},
  };
  return keys;
}

}  // namespace

MapCompound::MapCompound() = default;

MapCompound::MapCompound(const XMLElement* document) {
  if (document == nullptr || document->GetChildren().empty() ||
      document->GetChildren().front().name != "mapcompound") {
    LogLine(LogLevel::Warning) << "Invalid map compound found.";
    return;
  }
  Keys().Read(*this, *document->GetChildren().front().element);
}

MapCompound::~MapCompound() = default;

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
