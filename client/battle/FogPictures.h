#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"

namespace qlx {

// One live unit as the mini map's unit layer sees it.
struct FogUnit {
  CellPoint cell{-1, -1};
  int8_t team = 0;
  int8_t colorIndex = 0;
  bool own = false;  // one of the own player's units
  int32_t hitPoints = 1;
};

// Whose eyes the pictures are drawn for.
struct FogViewer {
  bool spectator = false;
  bool freeForAll = false;
  int8_t ownTeam = 0;
};

// The three ARGB pictures of the fog, row-major: the mini map's fog layer and unit layer (width × height)
// and the map fog with its 17-pixel frame ((width + 34) × (height + 34)).
struct FogPictureSet {
  static constexpr int32_t kFrame = 17;

  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> miniFog;
  std::vector<uint32_t> unitDots;
  std::vector<uint32_t> mapFog;

  int32_t MapFogWidth() const { return width + 2 * kFrame; }
  int32_t MapFogHeight() const { return height + 2 * kFrame; }
  uint32_t MiniFogAt(int32_t x, int32_t y) const { return miniFog[size_t(x) + size_t(y) * size_t(width)]; }
  uint32_t UnitDotAt(int32_t x, int32_t y) const { return unitDots[size_t(x) + size_t(y) * size_t(width)]; }
  uint32_t MapFogAt(int32_t x, int32_t y) const {
    return mapFog[size_t(x) + size_t(y) * size_t(MapFogWidth())];
  }
};

// Draws the fog pictures of a width × height map. A cell is seen when its visibility entry is non-zero
// (cells outside the matrix are unseen) and dangerous when isDangerous says so. Units off the map or
// without hit points draw no dot; later units overwrite earlier ones. A negative size counts as 0.
FogPictureSet FogPictures(const Matrix<int>& visibility, int32_t width, int32_t height,
                          const std::function<bool(CellPoint)>& isDangerous, std::span<const FogUnit> units,
                          const FogViewer& viewer);

}  // namespace qlx
