/*
 * Finds a cell near a centre by testing square rings of growing radius and returning at the first
 * match, so a nearer ring wins over a farther one. The search reads the two matrices, asks the
 * occupied callback and keeps no state between calls.
 */
#include "client/battle/PetSpawnSearch.h"

#include <cstdint>

namespace qlx {

namespace {

constexpr int32_t kPetRingLimit = 19;

bool InsideBoth(const Matrix<int>& a, const Matrix<int>& b, int32_t x, int32_t y) {
  return a.IsInside(x, y) && b.IsInside(x, y);
}

}  // namespace

CellPoint FindPetSpawnCellIn(const Matrix<int>& visibility, const Matrix<int>& passability,
                             const std::function<bool(CellPoint)>& occupied, CellPoint centre) {
  static constexpr int32_t kDiagonals[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const int32_t cx = centre.x;
  const int32_t cy = centre.y;
  for (int32_t r = 1; r <= kPetRingLimit; ++r) {
    for (int32_t x = cx - r; x <= cx + r; ++x) {
      for (int32_t y = cy - r; y <= cy + r; ++y) {
        // The loops cover the whole square, so cells inside the border are skipped here; around
        // (5, 5) with r = 1 the order starts (4, 4), (4, 5), (4, 6), (5, 4).
        if (x != cx - r && x != cx + r && y != cy - r && y != cy + r) continue;
        if (!InsideBoth(visibility, passability, x, y)) continue;
        if (visibility.At(x, y) == 0 || passability.At(x, y) != 0) continue;
        const CellPoint cell(static_cast<int16_t>(x), static_cast<int16_t>(y));
        // An empty callback rules out no cell.
        if (occupied && occupied(cell)) continue;
        for (const auto& d : kDiagonals) {
          const int32_t nx = x + d[0];
          const int32_t ny = y + d[1];
          if (InsideBoth(visibility, passability, nx, ny) && visibility.At(nx, ny) == 0 &&
              passability.At(nx, ny) == 0)
            return cell;
        }
      }
    }
  }
  return CellPoint(-1, -1);
}

}  // namespace qlx
