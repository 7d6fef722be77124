#include "game/battle/RouteManager.h"

#include <cstdlib>
#include <utility>

namespace qlx {

RouteManager::RouteManager(const IntrusivePtr<Matrix<int>>& matrix, CellPoint start) : start_(start) {
  if (matrix == nullptr) return;
  distances_ = MakeIntrusive<Matrix<int>>(*matrix);
  Matrix<int>& d = *distances_;
  if (!d.IsInsideCell(start)) return;
  d.AtCell(start) = 1;
  std::vector<CellPoint> wave{start};
  while (!wave.empty()) {
    frontier_.clear();
    for (const CellPoint cell : wave) {
      const int32_t x = cell.x;
      const int32_t y = cell.y;
      const int32_t v = d.At(x, y) + 1;
      Visit(x + 1, y, v);
      Visit(x - 1, y, v);
      Visit(x, y + 1, v);
      Visit(x, y - 1, v);
      const bool left = IsBlockedSide(x - 1, y);
      const bool right = IsBlockedSide(x + 1, y);
      const bool up = IsBlockedSide(x, y - 1);
      const bool down = IsBlockedSide(x, y + 1);
      if (!down && !right) Visit(x + 1, y + 1, v);
      if (!up && !right) Visit(x + 1, y - 1, v);
      if (!down && !left) Visit(x - 1, y + 1, v);
      if (!up && !left) Visit(x - 1, y - 1, v);
    }
    std::swap(wave, frontier_);
  }
  frontier_.clear();
}

bool RouteManager::IsBlockedSide(int32_t x, int32_t y) const {
  return !distances_->IsInside(x, y) || distances_->At(x, y) == kBlocked;
}

void RouteManager::Visit(int32_t x, int32_t y, int32_t value) {
  Matrix<int>& d = *distances_;
  if (!d.IsInside(x, y)) return;
  int& current = d.At(x, y);
  if (current == kBlocked) return;
  if (current != 0 && value >= current) return;
  current = value;
  frontier_.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

bool RouteManager::IsInside(CellPoint cell) const {
  return distances_ != nullptr && distances_->IsInsideCell(cell);
}

bool RouteManager::IsUnreachable(CellPoint cell) const {
  return !IsInside(cell) || distances_->AtCell(cell) == kBlocked;
}

std::vector<CellPoint> RouteManager::BuildRoute(CellPoint target, bool allowCornerCut) const {
  std::vector<CellPoint> reversed;
  if (!IsInside(target)) return reversed;
  const Matrix<int>& d = *distances_;
  if (d.AtCell(target) == 0) return reversed;
  if (d.AtCell(target) != kBlocked) reversed.push_back(target);

  CellPoint cur = target;
  while (d.AtCell(cur) > 1) {
    const int32_t here = d.AtCell(cur);
    bool found = false;
    int32_t bestDrop = 0;
    CellPoint best;
    for (int32_t dx = -1; dx <= 1; ++dx) {
      for (int32_t dy = -1; dy <= 1; ++dy) {
        const int32_t nx = cur.x + dx;
        const int32_t ny = cur.y + dy;
        if (!d.IsInside(nx, ny)) continue;
        const bool diagonal = dx != 0 && dy != 0;
        if (diagonal && !allowCornerCut &&
            (IsBlockedSide(cur.x, cur.y + dy) || IsBlockedSide(cur.x + dx, cur.y))) {
          continue;
        }
        const int32_t nv = d.At(nx, ny);
        if (nv <= 0) continue;
        const int32_t drop = here - nv;
        if (drop <= 0) continue;
        if (!found || drop > bestDrop || (!diagonal && drop == bestDrop)) {
          found = true;
          bestDrop = drop;
          best = CellPoint(static_cast<int16_t>(nx), static_cast<int16_t>(ny));
        }
      }
    }
    if (!found) return {};
    reversed.push_back(best);
    cur = best;
  }

  std::vector<CellPoint> route(reversed.rbegin(), reversed.rend());
  if (IsUnreachable(target) && route.size() >= 2) {
    while (route.size() > 1) {
      const CellPoint beforeLast = route[route.size() - 2];
      if (std::abs(beforeLast.x - target.x) > 1 || std::abs(beforeLast.y - target.y) > 1) break;
      route.pop_back();
    }
  }
  return route;
}

}  // namespace qlx
