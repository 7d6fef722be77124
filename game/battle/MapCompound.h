#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class MapElementGroup;
class MapObjectProto;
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

  // Empty: places nothing.
  MapCompound();
  // Reads the document of a compound file; null or a first element other than "mapcompound" logs
  // "Invalid map compound found." and leaves the compound empty.
  explicit MapCompound(const XMLElement* document);
  ~MapCompound() override;

  // True when the need-ground list is empty or holds the kind.
  bool AcceptsGround(int32_t kind) const;
  bool AvoidsGround(int32_t kind) const;
  // True when the avoid list holds that very prototype.
  bool AvoidsObject(const IntrusivePtr<MapObjectProto>& prototype) const;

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
};

}  // namespace qlx
