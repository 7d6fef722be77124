/*
 * Finds shortest walking routes on a grid. The constructor runs a breadth-first wave that labels
 * each reached cell with its step count plus 1. BuildRoute then walks from the target down the
 * falling labels to the start and reverses the cells, so one manager can answer many targets from
 * a single wave.
 */
#include "game/battle/RouteManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qlx {

RouteManager::RouteManager(const IntrusivePtr<Matrix<int>>& matrix, CellPoint start) : start_(start) {
  if (matrix == nullptr) return;
  // Works on a copy, so the caller's matrix keeps its values.
  distances_ = MakeIntrusive<Matrix<int>>(*matrix);
  Matrix<int>& d = *distances_;
  // With a start outside, no wave runs and the distances remain the plain input values.
  if (!d.IsInsideCell(start)) return;
  RunWave();
}

// The wave runs over a copy with a border of blocked cells, so no step needs a bounds check; cells are
// flat indices into that copy.
void RouteManager::RunWave() {
  Matrix<int>& d = *distances_;
  const size_t width = static_cast<size_t>(d.GetWidth());
  const size_t height = static_cast<size_t>(d.GetHeight());
  const size_t stride = width + 2;
  // Blocked cells never enter the wave, so even the diagonal neighbours of a wave cell stay inside
  // the grid. A matrix 3 wide has stride 5, and its cell (0, 0) sits at index 6.
  std::vector<int32_t> grid(stride * (height + 2), kBlocked);
  for (size_t y = 0; y < height; ++y) {
    std::copy_n(d.GetData() + y * width, width, grid.data() + (y + 1) * stride + 1);
  }
  const auto row = static_cast<ptrdiff_t>(stride);
  int32_t* cells = grid.data();
  const auto startIndex = static_cast<int32_t>((start_.y + 1) * row + start_.x + 1);
  // The start is 1 because 0 means unreached. It is overwritten even when the input had it
  // blocked, so a route can leave a blocked start.
  cells[startIndex] = 1;
  std::vector<int32_t> wave{startIndex};
  std::vector<int32_t> next;
  while (!wave.empty()) {
    next.clear();
    for (const int32_t cell : wave) {
      int32_t* here = cells + cell;
      const int32_t value = *here + 1;
      const auto visit = [&](ptrdiff_t offset) {
        int32_t& current = here[offset];
        // A labelled cell is taken again only for a strictly smaller value. An input value of 5
        // gives way to 4 but not to another 5, and since labels only fall, the wave ends.
        if (current == kBlocked || (current != 0 && value >= current)) return;
        current = value;
        next.push_back(static_cast<int32_t>(cell + offset));
      };
      visit(1);
      visit(-1);
      visit(row);
      visit(-row);
      const bool left = here[-1] == kBlocked;
      const bool right = here[1] == kBlocked;
      const bool up = here[-row] == kBlocked;
      const bool down = here[row] == kBlocked;
      // A diagonal step needs both cells beside it open; with the right one blocked, neither
      // right-hand diagonal is tried.
      if (!down && !right) visit(row + 1);
      if (!up && !right) visit(1 - row);
      if (!down && !left) visit(row - 1);
      if (!up && !left) visit(-row - 1);
    }
    std::swap(wave, next);
  }
  for (size_t y = 0; y < height; ++y) {
    std::copy_n(grid.data() + (y + 1) * stride + 1, width, d.GetData() + y * width);
  }
}

bool RouteManager::IsInside(CellPoint cell) const {
  return distances_ != nullptr && distances_->IsInsideCell(cell);
}

bool RouteManager::IsUnreachable(CellPoint cell) const {
  return !IsInside(cell) || distances_->AtCell(cell) == kBlocked;
}

std::vector<CellPoint> RouteManager::BuildRoute(CellPoint target, bool allowCornerCut) const {
  std::vector<CellPoint> route;
  if (!IsInside(target)) return route;
  const Matrix<int>& d = *distances_;
  const int32_t width = d.GetWidth();
  const int32_t height = d.GetHeight();
  const int* data = d.GetData();
  if (d.AtCell(target) == 0) return route;
  // One cell per step; a value from outside may claim more steps than the matrix has cells.
  route.reserve(static_cast<size_t>(std::clamp<int64_t>(d.AtCell(target), 1, int64_t{width} * height)));
  // A blocked target is left out, but the walk still begins there: its huge value makes any
  // reached neighbour a drop, and the lowest label wins.
  if (d.AtCell(target) != kBlocked) route.push_back(target);

  int32_t x = target.x;
  int32_t y = target.y;
  // Stops at label 1, the start. When the target is the start, the loop does not run and the route
  // is that one cell.
  for (int32_t here = d.At(x, y); here > 1;) {
    // Cells outside the matrix count as blocked; away from the edges no check is needed.
    const bool interior = x > 0 && y > 0 && x < width - 1 && y < height - 1;
    const int* at = data + static_cast<ptrdiff_t>(y) * width + x;
    const auto value = [&](int32_t dx, int32_t dy) {
      if (!interior && (x + dx < 0 || y + dy < 0 || x + dx >= width || y + dy >= height)) return kBlocked;
      return at[static_cast<ptrdiff_t>(dy) * width + dx];
    };
    const bool left = value(-1, 0) == kBlocked;
    const bool right = value(1, 0) == kBlocked;
    const bool up = value(0, -1) == kBlocked;
    const bool down = value(0, 1) == kBlocked;
    bool found = false;
    int32_t bestDrop = 0;
    int32_t bestX = 0;
    int32_t bestY = 0;
    // Neighbours in the order x - 1, x, x + 1 and within each y - 1, y, y + 1: a later equal drop wins
    // only on a straight step.
    for (int32_t dx = -1; dx <= 1; ++dx) {
      for (int32_t dy = -1; dy <= 1; ++dy) {
        const bool diagonal = dx != 0 && dy != 0;
        if (diagonal && !allowCornerCut && ((dy < 0 ? up : down) || (dx < 0 ? left : right))) continue;
        const int32_t nv = value(dx, dy);
        // Skips unreached cells, whose 0 would otherwise look like the largest drop.
        if (nv <= 0) continue;
        const int32_t drop = here - nv;
        if (drop <= 0) continue;
        if (!found || drop > bestDrop || (!diagonal && drop == bestDrop)) {
          found = true;
          bestDrop = drop;
          bestX = x + dx;
          bestY = y + dy;
        }
      }
    }
    // Without a lower neighbour the start cannot be reached, for example from a blocked target
    // among unreached cells, so the partial route is dropped.
    if (!found) return {};
    x = bestX;
    y = bestY;
    here -= bestDrop;
    route.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(y));
  }
  std::reverse(route.begin(), route.end());

  if (IsUnreachable(target) && route.size() >= 2) {
    // Cuts the tail while the cell before the last also touches the target. For target (5, 5), the
    // ending (3, 4), (4, 4), (4, 5) loses (4, 5) and stops at (4, 4), because (3, 4) is two
    // columns away.
    while (route.size() > 1) {
      const CellPoint beforeLast = route[route.size() - 2];
      if (std::abs(beforeLast.x - target.x) > 1 || std::abs(beforeLast.y - target.y) > 1) break;
      route.pop_back();
    }
  }
  return route;
}

}  // namespace qlx
