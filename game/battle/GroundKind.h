#pragma once

#include <cstdint>
#include <string_view>

namespace qlx {

// The ground of a map cell, as stored in the map's ground matrix.
enum GroundKind : int32_t {
  kGroundNone = -1,
  kGroundTerrain = 0,
  kGroundInhouse = 1,
  kGroundRoad = 2,
  kGroundRoadside = 3,
  kGroundWall = 4,
  kGroundContainer = 5,
  kGroundCheckpoint = 6,
  kGroundEmpty = 7,
};

// "terrain" 0 … "empty" 7, exact match; anything else -1.
int32_t GroundKindFromName(std::string_view name);

}  // namespace qlx
