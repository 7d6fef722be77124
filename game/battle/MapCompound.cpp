/*
 * Reads a map compound from XML and turns it into items and ground kinds on a map. The key tables
 * fill the object; Generate then rolls the item set in local coordinates, looks for a position
 * that fits, paints the ground and moves the items there, while GenerateAt does the same at a
 * given position without searching. A nonzero maxSegmentCount switches Generate to a wall that
 * walks across the map. All paths draw from one SeededRandom, so adding, dropping or reordering a
 * draw changes everything generated after it.
 */
#include "game/battle/MapCompound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/GenerationRules.h"
#include "game/battle/GroundKind.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapElementGroup.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/SeededRandom.h"

namespace qlx {

namespace {

constexpr int16_t kDefaultTileStep = 3;

int16_t TileStep(const std::string& text) {
  const auto step = static_cast<int16_t>(StringToUShort(text));
  if (step < 0) LogLine(LogLevel::Warning) << "MapCompound::MapCompound: invalid tile step: " << step;
  // Zero becomes the default without a log line. A step must be positive: TileItems divides by it
  // and the loops in BuildObjectSet advance by it.
  return step > 0 ? step : kDefaultTileStep;
}

void AddKnownKind(std::vector<int32_t>& kinds, const std::string& name) {
  const int32_t kind = GroundKindFromName(name);
  // Unknown names are dropped silently, so a compound whose "needground" names are all unknown
  // keeps an empty list and accepts every ground.
  if (kind != kGroundNone) kinds.push_back(kind);
}

void AddCandidate(MapCompound::Tile& tile, const XMLKeyValue& value) {
  IntrusivePtr<MapObjectProto> proto = MapDataRepository::Instance().FindObjectProto(value.text);
  // Each of the three attributes adds its own entry, so an object named twice is twice as likely
  // to be drawn.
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

bool IsTileReach(int16_t value) {
  return value >= -MapCompound::kMaxTileReach && value <= MapCompound::kMaxTileReach;
}

bool IsTileSize(int16_t value) { return value >= 0 && value <= MapCompound::kMaxTileReach; }

void ReadTile(MapCompound& compound, const XMLElement& element) {
  MapCompound::Tile tile;
  TileKeys().Read(tile, element);
  // A tile as large as the number range would make a billion items.
  if (!IsTileReach(tile.x) || !IsTileReach(tile.y) || !IsTileSize(tile.w) || !IsTileSize(tile.h)) {
    LogLine(LogLevel::Warning) << "MapCompound::MapCompound: invalid tile: " << tile.x << ", " << tile.y
                               << ", " << tile.w << ", " << tile.h;
    return;
  }
  // BuildObjectSet takes a random number modulo the candidate count, so a tile without candidates
  // must not get in.
  if (!tile.candidates.empty()) compound.tiles.push_back(std::move(tile));
}

// The items a tile makes: one per step along each side.
int64_t TileItems(const MapCompound::Tile& tile) {
  // Rounds up, to match the loops in BuildObjectSet: a size of 7 with step 3 gives (7 + 2) / 3 = 3
  // items, at offsets 0, 3 and 6.
  const auto steps = [](int32_t size, int32_t step) -> int64_t {
    return size > 0 ? (size + step - 1) / step : 0;
  };
  return steps(tile.w, tile.sx) * steps(tile.h, tile.sy);
}

// Keeps the tiles, in file order, up to the first one that would take the items past the limit.
void DropTilesPastTheItemLimit(std::vector<MapCompound::Tile>& tiles) {
  int64_t total = 0;
  for (const MapCompound::Tile& tile : tiles) total += TileItems(tile);
  if (total <= MapCompound::kMaxTileItems) return;
  LogLine(LogLevel::Warning) << "MapCompound::MapCompound: too many tile items: " << total;
  int64_t kept = 0;
  size_t count = 0;
  // Stops at the first tile that doesn't fit and drops all after it, even small ones: with a limit
  // of 100, tiles of 60, 50 and 10 items leave only the first.
  while (count < tiles.size() && kept + TileItems(tiles[count]) <= MapCompound::kMaxTileItems) {
    kept += TileItems(tiles[count++]);
  }
  tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(count), tiles.end());
}

const XMLKeyTable<MapCompound>& ChainKeys() {
  static const XMLKeyTable<MapCompound> keys = [] {
    XMLKeyTable<MapCompound> table = {{"maxsegmentcount", XMLField(&MapCompound::maxSegmentCount, ToInt)}};
    for (size_t part = 0; part < MapCompound::kChainPartCount; ++part) {
      // The part index is captured by value because the handler runs long after this loop has
      // ended. An empty text leaves the part as it is.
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

const XMLKeyTable<MapCompound>& MapCompoundKeys() {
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
  MapCompoundKeys().Read(*this, *document->GetChildren().front().element);
  // Runs after the whole document is read, since the limit applies to the sum over all tiles.
  DropTilesPastTheItemLimit(tiles);
}

MapCompound::~MapCompound() = default;

bool MapCompound::AcceptsGround(int32_t kind) const {
  // An empty list means no demand, so every kind passes; in AvoidsGround an empty list matches
  // nothing.
  return needGround.empty() || std::find(needGround.begin(), needGround.end(), kind) != needGround.end();
}

bool MapCompound::AvoidsGround(int32_t kind) const {
  return std::find(avoidGround.begin(), avoidGround.end(), kind) != avoidGround.end();
}

bool MapCompound::AvoidsObject(const IntrusivePtr<MapObjectProto>& prototype) const {
  return std::find(avoidObjects.begin(), avoidObjects.end(), prototype) != avoidObjects.end();
}

namespace {

// The three directions a wall walks: along x, against x, along y.
constexpr std::array<CellPoint, 3> kWallDirections = {CellPoint(1, 0), CellPoint(-1, 0), CellPoint(0, 1)};
// Points of a wall, the start included.
constexpr size_t kWallPoints = 7;
// Half the side of the wall square painted around each cell of a segment.
constexpr int32_t kWallHalfWidth = 1;

CellPoint CellAt(int32_t x, int32_t y) { return CellPoint(static_cast<int16_t>(x), static_cast<int16_t>(y)); }

// Writes the kind into every cell of x0..x1 × y0..y1 that lies inside the matrix.
void PaintRect(Matrix<int>& ground, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t kind) {
  // Clipping leaves an empty range when the rectangle lies wholly outside, so callers may pass
  // cells beyond the edge: columns -1 .. 1 become 0 .. 1.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, ground.GetWidth() - 1);
  y1 = std::min(y1, ground.GetHeight() - 1);
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t y = y0; y <= y1; ++y) ground.At(x, y) = kind;
  }
}

int32_t Sign(int32_t value) { return (value > 0) - (value < 0); }

// True when b lies on one line with both neighbours (same x, or same y, as both).
bool IsStraight(CellPoint a, CellPoint b, CellPoint c) {
  return (a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y);
}

// Removes every middle point that lies on one line with both neighbours, from the start again after
// each removal.
void RemoveStraightPoints(std::vector<CellPoint>& points) {
  // The end points are never removed. Because a wall may turn back along x, a middle point can
  // also be a reversal: (0, 5), (8, 5), (3, 5) shrinks to (0, 5), (3, 5). A removal creates new
  // neighbours, which is why the scan restarts.
  for (size_t i = 1; i + 1 < points.size();) {
    if (IsStraight(points[i - 1], points[i], points[i + 1])) {
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
      i = 1;
    } else {
      ++i;
    }
  }
}

}  // namespace

// Rolls the items in coordinates relative to the compound and returns the extent in ex and ey,
// measured from the groups alone. The list must come in empty, because its being empty afterwards
// is what tells that no group passed.
bool MapCompound::BuildObjectSet(SeededRandom& random, ItemList& out, int32_t& ex, int32_t& ey) const {
  ex = 0;
  ey = 0;
  for (const auto& group : groups) {
    // Drawn for every group, passed or not; a group that passes uses a second draw for its
    // candidate.
    const float f = random.NextFloat();
    if (!GroupPasses(group->chance, f)) continue;
    const IntrusivePtr<MapObjectProto>& prototype =
        group->candidates[random.Next() % group->candidates.size()];
    // The extent in int: an offset near the top of int16 must not wrap it.
    ex = std::max<int32_t>(ex, group->offset.x + prototype->width);
    ey = std::max<int32_t>(ey, group->offset.y + prototype->height);
    out.push_back(MakeIntrusive<MapItem>(group->offset, prototype));
  }
  // Tiles only accompany groups: if no group passed, the build fails before any tile draws.
  if (out.empty()) return false;
  for (const Tile& tile : tiles) {
    // The end is exclusive: x 1, w 7 and sx 3 place items at 1, 4 and 7. Each of them draws its
    // own candidate.
    for (int32_t xx = tile.x; xx < tile.x + tile.w; xx += tile.sx) {
      for (int32_t yy = tile.y; yy < tile.y + tile.h; yy += tile.sy) {
        const IntrusivePtr<MapObjectProto>& prototype =
            tile.candidates[random.Next() % tile.candidates.size()];
        out.push_back(MakeIntrusive<MapItem>(CellAt(xx, yy), prototype));
      }
    }
  }
  return true;
}

Matrix<int> MapCompound::Footprint(const ItemList& items, int32_t ex, int32_t ey) {
  Matrix<int> footprint(ex, ey);
  footprint.Fill(0);
  for (const auto& item : items) {
    const Matrix<int>* cells = item->GetFootprint();
    if (cells == nullptr) continue;
    for (int32_t a = 0; a < cells->GetWidth(); ++a) {
      for (int32_t b = 0; b < cells->GetHeight(); ++b) {
        const int32_t x = item->GetCell().x + a;
        const int32_t y = item->GetCell().y + b;
        // Tile objects past the groups' extent are not recorded.
        if (!footprint.IsInside(x, y)) continue;
        const int32_t v = cells->At(a, b);
        int& cell = footprint.At(x, y);
        // A -1 overwrites whatever earlier items left, though a later higher value replaces it. As
        // Fits tests for nonzero, a -1 cell needs free ground too.
        if (cell < v || v == -1) cell = v;
      }
    }
  }
  return footprint;
}

bool MapCompound::Fits(const Matrix<int>& passability, const Matrix<int>& ground,
                       const Matrix<int>& footprint, CellPoint pos) const {
  for (int32_t i = 0; i < footprint.GetWidth(); ++i) {
    for (int32_t j = 0; j < footprint.GetHeight(); ++j) {
      // Cells no item occupies aren't tested, so they may lie over blocked or unsuitable ground,
      // or off the map.
      if (footprint.At(i, j) == 0) continue;
      const int32_t x = pos.x + i;
      const int32_t y = pos.y + j;
      const bool suitable = passability.IsInside(x, y) && passability.At(x, y) == 0 &&
                            ground.IsInside(x, y) && AcceptsGround(ground.At(x, y));
      if (!suitable) return false;
    }
  }
  return true;
}

bool MapCompound::IsNearAvoided(const Matrix<int>& ground, const ItemList& mapItems, CellPoint centre) const {
  // A distance of 0.5 or less switches off both checks, for ground and for objects.
  if (avoidDistance <= 0.5f) return false;
  if (!avoidGround.empty()) {
    // Only cells within the distance on both axes can be nearer than it (the length is at least the
    // larger axis distance): the scan of the whole map gives the same answer.
    const float widest = static_cast<float>(std::max(ground.GetWidth(), ground.GetHeight()));
    // The cap is applied before the conversion, so a huge distance from the file can't overflow
    // the integer. A distance of 3.5 gives a reach of 3.
    const auto reach = static_cast<int32_t>(std::min(std::floor(avoidDistance), widest));
    const int32_t i0 = std::max(centre.x - reach, 0);
    const int32_t i1 = std::min(centre.x + reach, ground.GetWidth() - 1);
    const int32_t j0 = std::max(centre.y - reach, 0);
    const int32_t j1 = std::min(centre.y + reach, ground.GetHeight() - 1);
    for (int32_t i = i0; i <= i1; ++i) {
      for (int32_t j = j0; j <= j1; ++j) {
        if (!AvoidsGround(ground.At(i, j))) continue;
        // This comparison is strict, while the radius search for objects below includes its edge:
        // with a distance of 3, avoided ground exactly 3 cells away is accepted and an avoided
        // object there is not. For objects the distance runs to the anchor, not to the nearest
        // covered cell.
        if ((CellAt(i, j) - centre).Length() < avoidDistance) return true;
      }
    }
  }
  if (!avoidObjects.empty()) {
    for (const auto& item : Map::FindItemsInRadius(mapItems, centre, avoidDistance)) {
      if (AvoidsObject(item->GetPrototype())) return true;
    }
  }
  return false;
}

void MapCompound::ReplaceGround(Matrix<int>& ground, CellPoint pos, int32_t ex, int32_t ey) const {
  if (replacementGround == -1) return;
  // Paints the whole extent, including cells without an item: pos.x 4 with ex 3 covers columns 4
  // .. 6. Tile items beyond the extent get no new ground.
  PaintRect(ground, pos.x, pos.x + ex - 1, pos.y, pos.y + ey - 1, replacementGround);
}

void MapCompound::MoveItems(ItemList& items, CellPoint pos, Matrix<int>& ground) {
  for (const auto& item : items) {
    item->MoveBy(pos);
    const int32_t type = item->GetType();
    // Only the anchor cell is marked, whatever the item's size. This must come after
    // ReplaceGround, which would paint over the mark.
    if ((type == 1 || type == 2) && ground.IsInsideCell(item->GetCell()))
      ground.AtCell(item->GetCell()) = kGroundContainer;
  }
}

bool MapCompound::GenerateAt(CellPoint pos, Matrix<int>& ground, SeededRandom& random, ItemList& out) const {
  out.clear();
  if (maxSegmentCount != 0) {
    LogLine(LogLevel::Warning) << "MapCompound::GenerateAt(): cannot generate segmented compound";
    return false;
  }
  int32_t ex = 0;
  int32_t ey = 0;
  // The position is taken as given: neither Fits nor IsNearAvoided is asked, and no blockers are
  // added.
  if (!BuildObjectSet(random, out, ex, ey)) return false;
  ReplaceGround(ground, pos, ex, ey);
  MoveItems(out, pos, ground);
  return true;
}

bool MapCompound::Generate(const Matrix<int>& passability, Matrix<int>& ground, SeededRandom& random,
                           ItemList& out, const ItemList& mapItems) const {
  out.clear();
  // The segmented wall creates its items directly at map cells, so it needs no MoveItems; the
  // map's items and the avoid rules play no part in it.
  if (maxSegmentCount != 0) return GenerateSegmented(passability, ground, random, out);
  int32_t ex = 0;
  int32_t ey = 0;
  if (!BuildObjectSet(random, out, ex, ey)) return false;
  // Positions run from 1 to the range, which keeps a border free: width 20 and ex 5 give a range
  // of 12, so the last column used is 12 + 5 - 1 = 16 and columns 17 .. 19 stay clear.
  const int32_t rangeX = passability.GetWidth() - ex - 3;
  const int32_t rangeY = passability.GetHeight() - ey - 3;
  // Checked before the footprint is made: an extent from outside data allocates nothing.
  if (rangeX <= 0 || rangeY <= 0) {
    out.clear();
    return false;
  }
  const Matrix<int> footprint = Footprint(out, ex, ey);
  std::optional<CellPoint> placed;
  for (int32_t attempt = 0; attempt < kPlacementAttempts && !placed; ++attempt) {
    // The row is drawn before the column; swapping the two lines would move every compound
    // generated from the same seed.
    const uint32_t y = random.Next() % static_cast<uint32_t>(rangeY) + 1;
    const uint32_t x = random.Next() % static_cast<uint32_t>(rangeX) + 1;
    const CellPoint pos = CellAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
    if (!Fits(passability, ground, footprint, pos)) continue;
    const CellPoint centre = CellAt(pos.x + ex / 2, pos.y + ey / 2);
    if (IsNearAvoided(ground, mapItems, centre)) continue;
    placed = pos;
  }
  if (!placed) {
    // The list still holds the rolled items in local coordinates, so it is emptied before
    // reporting failure.
    out.clear();
    return false;
  }
  const CellPoint pos = *placed;
  ReplaceGround(ground, pos, ex, ey);
  if (interception == 0) {
    // Blockers on the compound's free cells keep later compounds off them during generation.
    IntrusivePtr<MapObjectProto> blocker = MapDataRepository::Instance().FindObjectProto("no_gen");
    if (blocker != nullptr) {
      for (int32_t i = 0; i < ex; ++i) {
        for (int32_t j = 0; j < ey; ++j) {
          // Blockers are added in local coordinates, before MoveItems shifts the whole list. The
          // indexing needs no bounds check because the position range keeps the full extent inside
          // the map.
          if (footprint.At(i, j) == 0 && passability.At(pos.x + i, pos.y + j) == 0)
            out.push_back(MakeIntrusive<MapItem>(CellAt(i, j), blocker));
        }
      }
    }
  }
  MoveItems(out, pos, ground);
  return true;
}

bool MapCompound::GenerateSegmented(const Matrix<int>& passability, Matrix<int>& ground, SeededRandom& random,
                                    ItemList& out) const {
  out.clear();
  const IntrusivePtr<MapObjectProto>& wallLeft = chainParts[kWallLeft];
  const IntrusivePtr<MapObjectProto>& wallRight = chainParts[kWallRight];
  if (wallLeft == nullptr || wallRight == nullptr) return false;
  // The width of the right-hand piece sets the length along the wall for both directions, so the
  // left-hand piece is spaced by it as well.
  const int32_t pieceLength = wallRight->width;
  const int32_t halfHeight = wallRight->height / 2;
  const int32_t width = passability.GetWidth();
  const int32_t height = passability.GetHeight();
  // Starts lie in the middle half of the width and, from row 2 on, in about two thirds of the
  // height: 40 × 30 gives columns 10 .. 29 and rows 2 .. 21.
  const int32_t startRangeX = width / 2;
  const int32_t startRangeY = (height / 3) * 2;
  if (pieceLength < 1 || startRangeX <= 0 || startRangeY <= 0) return false;

  // The start: pairs drawn x first; after the last tested pair one more is drawn and the wall fails.
  CellPoint start;
  for (int32_t attempt = 0;; ++attempt) {
    const int32_t x = static_cast<int32_t>(random.Next() % static_cast<uint32_t>(startRangeX)) + width / 4;
    const int32_t y = static_cast<int32_t>(random.Next() % static_cast<uint32_t>(startRangeY)) + 2;
    if (attempt == kStartAttempts) return false;
    // y reaches the height when it is 3.
    if (passability.IsInside(x, y) && passability.At(x, y) == 0 && ground.IsInside(x, y) &&
        AcceptsGround(ground.At(x, y))) {
      start = CellAt(x, y);
      break;
    }
  }

  std::vector<CellPoint> points = {start};
  const int32_t longest = 3 * pieceLength + 2;
  while (points.size() < kWallPoints) {
    const CellPoint last = points.back();
    std::array<int32_t, kWallDirections.size()> lengths{};
    bool open = false;
    for (size_t k = 0; k < kWallDirections.size(); ++k) {
      const int32_t walked = WalkLength(passability, ground, *this, last, kWallDirections[k]);
      // A direction too short for one piece plus two cells keeps length 0, which marks it closed,
      // and makes no draw.
      if (walked < pieceLength + 2) continue;
      const auto spread = static_cast<uint32_t>(walked - pieceLength - 1);
      // With pieces of 4 and 10 cells walked, the spread is 10 - 4 - 1 = 5, so the length is 6 ..
      // 10, capped at 3 × 4 + 2 = 14. The test above keeps the spread at 1 or more, so the modulo
      // is never by zero.
      lengths[k] = std::min(pieceLength + 2 + static_cast<int32_t>(random.Next() % spread), longest);
      open = true;
    }
    if (!open) break;
    // Redraws until an open direction comes up. This ends only because the check for open
    // directions ran first.
    size_t chosen = random.Next() % 3;
    while (lengths[chosen] == 0) chosen = random.Next() % 3;
    points.push_back(last + kWallDirections[chosen] * lengths[chosen]);
  }
  // A wall needs at least one segment; nothing has been added to the list or painted yet.
  if (points.size() < 2) return false;
  RemoveStraightPoints(points);

  const auto place = [&out](const IntrusivePtr<MapObjectProto>& part, CellPoint cell) {
    // A corner part that the file doesn't name is left out without failing the wall.
    if (part != nullptr) out.push_back(MakeIntrusive<MapItem>(cell, part));
  };
  // With the straight points gone, each inner point is a turn between x and y, and walls never go
  // towards smaller y, so four cases are enough. For (4, 2), (4, 9), (12, 9) the wall arrives
  // along y and leaves towards larger x, which puts the bottom corner at (4, 9).
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    const CellPoint a = points[i - 1];
    const CellPoint b = points[i];
    const CellPoint c = points[i + 1];
    if (a.x == b.x && c.x > b.x) {
      place(chainParts[kCornerBottom], b);
    } else if (a.x == b.x && c.x < b.x) {
      place(chainParts[kCornerRight], b);
    } else if (a.x > b.x && c.y > b.y) {
      place(chainParts[kCornerLeft], b);
    } else if (a.x < b.x && c.y > b.y) {
      place(chainParts[kCornerTop], b);
    }
  }

  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const CellPoint from = points[i];
    const CellPoint to = points[i + 1];
    const CellPoint dir = CellAt(Sign(to.x - from.x), Sign(to.y - from.y));
    CellPoint cur = from;
    // Paints a band three cells wide. The end point gets no square of its own here, but the square
    // of the cell before it covers it: from (4, 9) to (12, 9) the columns 3 .. 12 are painted.
    do {
      PaintRect(ground, cur.x - kWallHalfWidth, cur.x + kWallHalfWidth, cur.y - kWallHalfWidth,
                cur.y + kWallHalfWidth, kGroundWall);
      cur += dir;
    } while (passability.IsInsideCell(cur) && cur != to);

    // An index into kWallDirections; 2, along y, holds unless the x coordinates differ.
    size_t kind = 2;
    int32_t length = to.y - from.y;
    if (to.x > from.x) {
      kind = 0;
      length = to.x - from.x;
    } else if (to.x < from.x) {
      kind = 1;
      length = from.x - to.x;
    }
    const CellPoint step = kWallDirections[kind];
    SegmentSplit split = SplitSegment(length, pieceLength);
    // Pieces begin one cell past the point, which leaves the point itself to the corner part.
    cur = from + step;
    for (int32_t piece = 0; piece < split.pieces; ++piece) {
      if (kind == 0) {
        place(wallRight, cur + CellAt(0, -halfHeight));
      } else if (kind == 1) {
        // An item extends from its anchor towards larger x, so walking the other way the anchor
        // moves back: with length 4 and the cursor at 10, it sits at 7 and the piece covers 7 ..
        // 10. Half the height centres the piece on the line.
        place(wallRight, cur + CellAt(-(pieceLength - 1), -halfHeight));
      } else {
        place(wallLeft, cur + CellAt(-halfHeight, 0));
      }
      cur += step * pieceLength;
      if (split.rest != 0) {
        // Below r already, so the cap never acts; kept as written.
        const int32_t gap =
            std::min(static_cast<int32_t>(random.Next() % static_cast<uint32_t>(split.rest) % 3), split.rest);
        // The gap is at most 2 and always smaller than the rest, so a positive rest never reaches
        // zero and each piece of such a segment makes exactly one draw.
        split.rest -= gap;
        cur += step * gap;
      }
    }
  }
  return true;
}

}  // namespace qlx
