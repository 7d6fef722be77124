/*
 * Paints the fog of a battle map into three plain ARGB arrays. FogPictures first lays the frame of
 * the map fog, then colours every cell by whether it is seen and dangerous, and last puts the unit
 * dots into their own picture. Nothing is kept between calls, so the result depends on the
 * arguments alone.
 */
#include "client/battle/FogPictures.h"

#include <algorithm>

#include "game/battle/TeamColors.h"

namespace qlx {

namespace {

constexpr uint32_t kFogUnseenSafe = 0x77000000u;
constexpr uint32_t kMiniSeenDanger = 0x44FF0000u;
constexpr uint32_t kMiniUnseenDanger = 0x88FF0000u;
constexpr uint32_t kMapSeenDanger = 0x33FF0000u;
constexpr uint32_t kMapUnseenDanger = 0x66FF0000u;
constexpr uint32_t kFrameBand = 0xFF000000u;
constexpr uint32_t kFriendDot = 0xFF00FF00u;
constexpr uint32_t kFoeDot = 0xFFFF0000u;
// A colour index outside the team table shows white.
constexpr uint32_t kUnknownTeamDot = 0xFFFFFFFFu;

// Fills the clipped rectangle of a row-major picture.
void FillFogRect(std::vector<uint32_t>& picture, int32_t pictureWidth, int32_t pictureHeight, uint32_t colour,
                 int32_t x, int32_t y, int32_t w, int32_t h) {
  // Right and bottom are exclusive. A rectangle at x = -2 with w = 5 fills columns 0 to 2, and one
  // wholly outside the picture ends with right <= left and fills nothing.
  const int32_t left = std::max(x, 0);
  const int32_t top = std::max(y, 0);
  const int32_t right = std::min(x + w, pictureWidth);
  const int32_t bottom = std::min(y + h, pictureHeight);
  for (int32_t py = top; py < bottom; ++py)
    for (int32_t px = left; px < right; ++px)
      picture[size_t(px) + size_t(py) * size_t(pictureWidth)] = colour;
}

uint32_t DotColour(const FogUnit& unit, const FogViewer& viewer) {
  if (viewer.spectator) {
    // In a free-for-all each unit has its own colour index; otherwise the whole team shares the
    // colour found under its team number.
    const int32_t index = viewer.freeForAll ? unit.colorIndex : unit.team;
    return TeamColors::Find(index).value_or(kUnknownTeamDot);
  }
  return unit.own || unit.team == viewer.ownTeam ? kFriendDot : kFoeDot;
}

}  // namespace

FogPictureSet FogPictures(const Matrix<int>& visibility, int32_t width, int32_t height,
                          const std::function<bool(CellPoint)>& isDangerous, std::span<const FogUnit> units,
                          const FogViewer& viewer) {
  FogPictureSet set;
  set.width = std::max(width, 0);
  set.height = std::max(height, 0);
  const int32_t w = set.width;
  const int32_t h = set.height;
  const int32_t fw = set.MapFogWidth();
  const int32_t fh = set.MapFogHeight();
  set.miniFog.assign(size_t(w) * size_t(h), 0u);
  set.unitDots.assign(size_t(w) * size_t(h), 0u);
  set.mapFog.assign(size_t(fw) * size_t(fh), kFrameBand);

  // Seven rings fading towards the map; the eighth is the cell area itself.
  for (int32_t k = 0; k < 8; ++k) {
    // Each ring overwrites the inside of the one before. Ring 0 has alpha 0xEE and starts at pixel
    // 10, so the outer 10 pixels keep the opaque band; k = 7 gives 0x77, starts at 17 and is
    // exactly w × h.
    const uint32_t alpha = 0xEEu - 0x11u * uint32_t(k);
    FillFogRect(set.mapFog, fw, fh, alpha << 24, 10 + k, 10 + k, w + 14 - 2 * k, h + 14 - 2 * k);
  }

  for (int32_t x = 0; x < w; ++x) {
    for (int32_t y = 0; y < h; ++y) {
      const CellPoint cell{int16_t(x), int16_t(y)};
      const bool seen = visibility.IsInside(x, y) && visibility.At(x, y) != 0;
      const bool dangerous = isDangerous && isDangerous(cell);
      uint32_t mini = 0;
      uint32_t map = kFogUnseenSafe;
      if (dangerous) {
        mini = seen ? kMiniSeenDanger : kMiniUnseenDanger;
        map = seen ? kMapSeenDanger : kMapUnseenDanger;
      } else if (seen) {
        // A seen, safe cell is fully transparent in both pictures, since mini is still 0 here.
        map = 0;
      } else {
        mini = kFogUnseenSafe;
      }
      set.miniFog[size_t(x) + size_t(y) * size_t(w)] = mini;
      set.mapFog[size_t(x + FogPictureSet::kFrame) + size_t(y + FogPictureSet::kFrame) * size_t(fw)] = map;
    }
  }

  // The bounds test has to come before the write, because the default cell of (-1, -1) would index
  // outside the array.
  for (const FogUnit& unit : units) {
    if (unit.hitPoints < 1) continue;
    if (unit.cell.x < 0 || unit.cell.y < 0 || unit.cell.x >= w || unit.cell.y >= h) continue;
    set.unitDots[size_t(unit.cell.x) + size_t(unit.cell.y) * size_t(w)] = DotColour(unit, viewer);
  }
  return set;
}

}  // namespace qlx
