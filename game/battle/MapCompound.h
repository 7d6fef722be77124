#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"

namespace qlx {

class MapElementGroup;
class MapItem;
class MapObjectProto;
class SeededRandom;
class XMLElement;

// A set of map objects placed together (a house, a camp, a winding wall), read from a compound file.
class MapCompound : public Counted {
 public:
  // Chain parts, in file order.
  enum ChainPart : int32_t {
    kWallLeft,
    kWallRight,
    kCornerLeft,
    kCornerRight,
    kCornerTop,
    kCornerBottom,
    kCornerCenter,
    kChainPartCount
  };
  static constexpr std::array<const char*, kChainPartCount> kChainPartNames = {
      "wallleft", "wallright", "cornerleft", "cornerright", "cornertop", "cornerbottom", "cornercenter"};

  // A rectangle tiled with objects, relative to the compound origin.
  struct Tile {
    int16_t x = 0;
    int16_t y = 0;
    int16_t w = 0;
    int16_t h = 0;
    // Steps; 0 or less reads as 3.
    int16_t sx = 3;
    int16_t sy = 3;
    std::vector<IntrusivePtr<MapObjectProto>> candidates;
  };

  using ItemList = std::vector<IntrusivePtr<MapItem>>;

  // Placement attempts of Generate and counted start attempts of GenerateSegmented.
  static constexpr int32_t kPlacementAttempts = 100;
  static constexpr int32_t kStartAttempts = 200;
  // Tiles reach at most this far from the origin and are at most this large on each side.
  static constexpr int16_t kMaxTileReach = 254;
  // All tiles together make at most this many items (the cells of the largest map); the tiles past it are
  // dropped when the compound loads.
  static constexpr int64_t kMaxTileItems = 254 * 254;

  // Empty: places nothing.
  MapCompound();
  // Reads the document of a compound file; null or a first element other than "mapcompound" logs
  // "Invalid map compound found." and leaves the compound empty. Tiles past kMaxTileItems are dropped
  // with one warning.
  explicit MapCompound(const XMLElement* document);
  ~MapCompound() override;

  // True when the need-ground list is empty or holds the kind.
  bool AcceptsGround(int32_t kind) const;
  bool AvoidsGround(int32_t kind) const;
  // True when the avoid list holds that very prototype.
  bool AvoidsObject(const IntrusivePtr<MapObjectProto>& prototype) const;

  // Each of the three clears `out` first; on success it holds new items with absolute cells for the
  // caller to add to the map, after false it is empty. Every draw from `random` is part of the map.

  // Places the object set at pos on the map's ground matrix. A segmented compound is refused with a
  // warning.
  bool GenerateAt(CellPoint pos, Matrix<int>& ground, SeededRandom& random, ItemList& out) const;
  // Places the compound at a random free spot: passability is the map's matrix for limit 1, mapItems the
  // map's items. A segmented compound is laid out by GenerateSegmented. Our choice: when the compound
  // spans the map (W − ex − 3 or H − ey − 3 is 0 or less) it fails after the object set's draws and
  // before any position draw.
  bool Generate(const Matrix<int>& passability, Matrix<int>& ground, SeededRandom& random, ItemList& out,
                const ItemList& mapItems) const;
  // Lays a winding wall of the chain parts from a random start. Our choice: on a map too small for a
  // start (W / 2 or (H / 3) × 2 is 0) or with a wallright part of width 0 it fails before any draw.
  bool GenerateSegmented(const Matrix<int>& passability, Matrix<int>& ground, SeededRandom& random,
                         ItemList& out) const;

  // Non-zero makes the compound segmented.
  int32_t maxSegmentCount = 0;
  std::array<IntrusivePtr<MapObjectProto>, kChainPartCount> chainParts;
  std::vector<Tile> tiles;
  std::vector<IntrusivePtr<MapElementGroup>> groups;
  std::vector<int32_t> needGround;
  // "enableinterception"; off fills the compound's free cells with blockers.
  int32_t interception = 1;
  std::vector<int32_t> avoidGround;
  float avoidDistance = 0.0f;
  std::vector<IntrusivePtr<MapObjectProto>> avoidObjects;
  // A GroundKind written under the compound, -1 for none.
  int32_t replacementGround = -1;

 private:
  // The groups' objects at their offsets, then the tiles' objects; ex, ey the groups' extent. False (and
  // no tile draw) when no group passed.
  bool BuildObjectSet(SeededRandom& random, ItemList& out, int32_t& ex, int32_t& ey) const;
  // The object set's footprint: ex × ey, the highest obstacle type of each cell (-1 always kept).
  static Matrix<int> Footprint(const ItemList& items, int32_t ex, int32_t ey);
  // True when the object set fits at pos: no occupied footprint cell lies on a blocked or refused cell.
  bool Fits(const Matrix<int>& passability, const Matrix<int>& ground, const Matrix<int>& footprint,
            CellPoint pos) const;
  // True when avoided ground or an avoided object lies within the avoid distance of the centre.
  bool IsNearAvoided(const Matrix<int>& ground, const ItemList& mapItems, CellPoint centre) const;
  // Writes the replacement ground under ex × ey cells from pos.
  void ReplaceGround(Matrix<int>& ground, CellPoint pos, int32_t ex, int32_t ey) const;
  // Moves the items by pos; doors and containers turn their anchor cell into container ground.
  static void MoveItems(ItemList& items, CellPoint pos, Matrix<int>& ground);
};

}  // namespace qlx
