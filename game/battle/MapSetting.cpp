/*
 * Reads a battle map setting from XML and generates maps from it. The key table fills the fields
 * and lists, partly through the Read helpers, which drop unusable entries; the constructor then
 * builds the script and checks the size. Generate lays the ground first and places compounds on
 * it, passing one seeded generator through all steps. The order and number of draws are therefore
 * part of the result: a draw added, removed or moved changes what is placed after it.
 */
#include "game/battle/MapSetting.h"

#include <algorithm>
#include <limits>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/ParsePoint.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/AddItemsToMap.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/BirdKind.h"
#include "game/battle/ElementTreeCopy.h"
#include "game/battle/FillGround.h"
#include "game/battle/FixedCompound.h"
#include "game/battle/GameScript.h"
#include "game/battle/GenerationRules.h"
#include "game/battle/GroundCompound.h"
#include "game/battle/GroundKind.h"
#include "game/battle/LevelBackground.h"
#include "game/battle/Map.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"
#include "game/battle/RandomCompound.h"
#include "game/battle/SeededRandom.h"

namespace qlx {

namespace {

bool IsMapSize(int16_t size) { return size >= MapSetting::kMinMapSize && size <= MapSetting::kMaxMapSize; }

// Refuses values that would not survive the cast to int16_t in ReadStartPosition, where 40000
// would turn into -25536.
bool IsCellComponent(int32_t value) { return value >= 0 && value <= std::numeric_limits<int16_t>::max(); }

// Half the side of the roadside square around each road cell.
constexpr int32_t kRoadMargin = 2;

// The fill ground's rectangle, clipped to the matrix before it is walked.
void FillRect(Matrix<int>& ground, const FillGround& fill) {
  // The loops count offsets inside the rectangle, not map cells. With x = -3 and w = 10, i runs
  // from 3 to 9 and fills columns 0 to 6; with x = 45 on a map 50 wide, i stops before 5. Without
  // the clipping, Matrix::At would log a warning for every cell outside. A width or height of 0 or
  // less fills nothing.
  const int32_t i0 = std::max(0, -int32_t{fill.x});
  const int32_t j0 = std::max(0, -int32_t{fill.y});
  const int32_t i1 = std::min<int32_t>(fill.w, ground.GetWidth() - fill.x);
  const int32_t j1 = std::min<int32_t>(fill.h, ground.GetHeight() - fill.y);
  for (int32_t i = i0; i < i1; ++i) {
    for (int32_t j = j0; j < j1; ++j) ground.At(fill.x + i, fill.y + j) = fill.kind;
  }
}

// Terrain within two cells of a road becomes roadside.
void MarkRoadMargins(Matrix<int>& ground) {
  const int32_t width = ground.GetWidth();
  const int32_t height = ground.GetHeight();
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      if (ground.At(x, y) != kGroundRoad) continue;
      // A road at (0, 5) reaches columns 0 to 2 and rows 3 to 7, cut at the map edges.
      for (int32_t i = std::max(x - kRoadMargin, 0); i <= std::min(x + kRoadMargin, width - 1); ++i) {
        for (int32_t j = std::max(y - kRoadMargin, 0); j <= std::min(y + kRoadMargin, height - 1); ++j) {
          // Only terrain changes, so roads and other ground keep their kind. The marked cells are
          // not roads themselves, so the margin does not spread as the scan goes on.
          if (ground.At(i, j) == kGroundTerrain) ground.At(i, j) = kGroundRoadside;
        }
      }
    }
  }
}

}  // namespace

MapSetting::MapSetting(const XMLElement* document) {
  if (document == nullptr || document->GetChildren().empty() ||
      document->GetChildren().front().name != "mapsetting") {
    LogLine(LogLevel::Warning) << "Invalid map setting found";
    // The id is still 0 here, so IsValid() answers false even though sizeValid_ stays true.
    return;
  }
  const XMLElement& root = *document->GetChildren().front().element;
  Keys().Read(*this, root);
  // Must follow Read, which fills scriptElement. A script that is not valid leaves script_ null,
  // while the element copy is kept.
  if (scriptElement != nullptr) {
    auto script = MakeIntrusive<GameScript>(scriptElement.get());
    if (script->IsValid()) script_ = script;
  }
  if (!IsMapSize(width) || !IsMapSize(height)) {
    LogLine(LogLevel::Warning) << "MapSetting::MapSetting: invalid map size: " << width << "\u00d7" << height;
    // The bad size stays in width and height, and Generate uses them unchecked, so IsValid() has
    // to be asked before generating.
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
  // A component that ParsePoint leaves untouched stays at -1 and is refused below.
  Vector2i point(-1, -1);
  ParsePoint(point, element);
  if (IsCellComponent(point.x) && IsCellComponent(point.y))
    startCells.emplace_back(int16_t(point.x), int16_t(point.y));
}

void MapSetting::EnableBird(const std::string& name) {
  const int32_t kind = BirdKindFromName(name);
  // An unknown name is skipped without a log line, and a bird named twice is stored once.
  if (kind >= 0) enabledBirds.insert(kind);
}

void MapSetting::ReadRandomCompound(const XMLElement& element) {
  auto entry = MakeIntrusive<RandomCompound>(element);
  // PlaceRandomCompounds relies on this test: it takes a random number modulo the candidate count,
  // which must not be 0.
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
  // The casts turn 65535 into -1, so a rectangle may begin left of or above the map; FillRect
  // clips it.
  fillGrounds.push_back(
      MakeIntrusive<FillGround>(static_cast<int16_t>(StringToUShort(element.GetAttribute("x"))),
                                static_cast<int16_t>(StringToUShort(element.GetAttribute("y"))),
                                static_cast<int16_t>(StringToUShort(element.GetAttribute("w"))),
                                static_cast<int16_t>(StringToUShort(element.GetAttribute("h"))), kind));
}

bool MapSetting::AdmitsImportance(int32_t importance, int32_t placedImportant, uint16_t options) {
  if (importance == 0) return true;
  // The limit holds across all entries of a map. With options 0x0040 and nothing important placed
  // yet, importance 1 passes and 2 fails; once one is placed, both fail.
  if (importance < 0 || placedImportant > 0) return false;
  if (importance == 1) return (options & kAdmitImportance1) != 0;
  return (options & kAdmitImportance2) != 0;
}

IntrusivePtr<Map> MapSetting::Generate(SeededRandom& random, std::vector<IntrusivePtr<MapDynamicObject>>& out,
                                       uint16_t options) const {
  auto map = MakeIntrusive<Map>(width, height);
  Matrix<int>& ground = map->GetGround();
  ground.Fill(kGroundTerrain);
  if (background != nullptr) {
    background->Generate(random, ground);
  } else {
    BattleViewRegistry::Get().InitView(map->GetWidth(), map->GetHeight(), nullptr);
  }
  // Fills are applied in file order, so where two overlap the later one wins.
  for (const auto& fill : fillGrounds) FillRect(ground, *fill);
  // Both placement passes add to this list, so records from an earlier call must go first.
  out.clear();
  PlaceFixedCompounds(*map, random, out);
  // Runs after the fixed compounds so that roads on the ground by then get their margin, and
  // before the random ones, which are given the ground with its roadside already marked.
  MarkRoadMargins(ground);
  PlaceRandomCompounds(*map, random, out, options);
  map->SetBlockerFlag(false);
  map->SetDirty();
  // Read after the last draw, so the value depends on all the draws made above.
  map->SetCheckValue(random.GetState());
  return map;
}

void MapSetting::PlaceFixedCompounds(Map& map, SeededRandom& random,
                                     std::vector<IntrusivePtr<MapDynamicObject>>& out) const {
  Matrix<int>& ground = map.GetGround();
  std::vector<IntrusivePtr<MapItem>> items;
  for (const auto& entry : fixedCompounds) {
    // Drawn before the chance is tested, so an entry that fails still uses up one number.
    const float f = random.NextFloat();
    if (!FixedChancePasses(entry->chance, f)) continue;
    CellPoint pos = entry->cell;
    // A negative x alone selects the map centre, whatever y holds: (25, 25) on a 50 × 50 map.
    if (pos.x < 0)
      pos = CellPoint(static_cast<int16_t>(map.GetWidth() / 2), static_cast<int16_t>(map.GetHeight() / 2));
    // A dispersion below 1 draws nothing. Otherwise x takes the first number and y the second, and
    // swapping them would move the compound.
    if (entry->dispersion >= 1) {
      pos.x = static_cast<int16_t>(pos.x + DispersionMove(random.NextFloat(), entry->dispersion));
      pos.y = static_cast<int16_t>(pos.y + DispersionMove(random.NextFloat(), entry->dispersion));
    }
    if (!entry->groundCompounds.empty()) {
      // The choice uses up a number even when there is only one candidate.
      const GroundCompound& chosen = *entry->groundCompounds[random.Next() % entry->groundCompounds.size()];
      chosen.Place(pos, random, ground, items);
      AddItemsToMap(map, items, out);
    }
    // Not an alternative to the ground compound: an entry with both lists places one of each at
    // the same position, the ground compound first.
    if (!entry->compounds.empty()) {
      const MapCompound& chosen = *entry->compounds[random.Next() % entry->compounds.size()];
      // A compound that does not fit leaves the list empty.
      chosen.GenerateAt(pos, ground, random, items);
      AddItemsToMap(map, items, out);
    }
  }
}

void MapSetting::PlaceRandomCompounds(Map& map, SeededRandom& random,
                                      std::vector<IntrusivePtr<MapDynamicObject>>& out,
                                      uint16_t options) const {
  std::vector<IntrusivePtr<MapItem>> items;
  // Counts over all entries, not per entry. As AdmitsImportance refuses important compounds once
  // this is above 0, a map gets at most one of them.
  int32_t placedImportant = 0;
  for (const auto& entry : randomCompounds) {
    // A maxcount of 0 makes no attempt. For importance 1 and maxcount 5, a success on the second
    // attempt leaves the last three refused.
    for (int32_t attempt = 0; attempt < entry->maxcount; ++attempt) {
      // A refused attempt counts towards maxcount and draws nothing.
      if (!AdmitsImportance(entry->importance, placedImportant, options)) continue;
      const float f = random.NextFloat();
      if (!RandomChancePasses(entry->chance, f)) continue;
      // Made anew for each attempt that passes its chance, so that items added by earlier attempts
      // are taken into account.
      const IntrusivePtr<Matrix<int>> passability = map.MakePassabilityMatrix(1);
      const MapCompound& chosen = *entry->compounds[random.Next() % entry->compounds.size()];
      // A compound that finds no place is not retried: the attempt is spent, its draws stay used,
      // and placedImportant does not rise.
      if (!chosen.Generate(*passability, map.GetGround(), random, items, map.GetItems())) continue;
      AddItemsToMap(map, items, out);
      if (entry->importance > 0) ++placedImportant;
    }
  }
}

}  // namespace qlx
