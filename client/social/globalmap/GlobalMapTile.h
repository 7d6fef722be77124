#pragma once

#include <cstdint>

namespace qlx {

// One cell of the global map drawn as a 90 × 44 diamond; the picture, the map view and the lobby's drag
// handling share these sizes.
inline constexpr int32_t kGlobalMapTileWidth = 90;
inline constexpr int32_t kGlobalMapTileHeight = 44;
inline constexpr int32_t kGlobalMapHalfTileWidth = kGlobalMapTileWidth / 2;
inline constexpr int32_t kGlobalMapHalfTileHeight = kGlobalMapTileHeight / 2;

}  // namespace qlx
