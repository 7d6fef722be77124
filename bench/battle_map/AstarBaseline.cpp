/*
 * Finds a shortest eight-way path by expanding cells from a binary heap in order of estimated
 * total cost, then following parent links back from the goal. Cells are addressed by the row-major
 * index x + y * width in four parallel arrays that persist between calls. A query number stamped
 * on each cell tells current records from old ones, so a cell must be touched before its records
 * are read. Since a query writes to these shared arrays, one instance cannot serve two threads at
 * once.
 */
#include "bench/battle_map/AstarBaseline.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>

namespace qlx::bench {

namespace {

// Only this exact value blocks a cell; any other number counts as free.
constexpr int32_t kBlocked = 999999999;

struct OpenEntry {
  int32_t f;
  int32_t g;
  int32_t index;
  // Used with std::greater, this pops the smallest f first and, on a tie, the larger g: f = 10, g
  // = 7 comes before f = 10, g = 3. That favours cells nearer the goal.
  bool operator>(const OpenEntry& other) const { return f != other.f ? f > other.f : g < other.g; }
};

}  // namespace

AstarResult AstarBaseline::FindPath(const Matrix<int>& grid, CellPoint start, CellPoint goal) {
  AstarResult result;
  const int32_t width = grid.GetWidth();
  const int32_t height = grid.GetHeight();
  if (!grid.IsInsideCell(start) || !grid.IsInsideCell(goal)) return result;
  const int* cells = grid.GetData();
  const auto blocked = [&](int32_t x, int32_t y) {
    return x < 0 || y < 0 || x >= width || y >= height || cells[x + y * width] == kBlocked;
  };
  if (blocked(start.x, start.y) || blocked(goal.x, goal.y)) return result;

  // Per-cell records live across queries; a cell counts as untouched until its stamp equals the query's,
  // so a query costs what it expands, not the size of the grid.
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The arrays only grow. A smaller grid reuses them, and its old stamps are harmless because they
  // never match the new query number.
  if (stamp_.size() < count) {
    stamp_.assign(count, 0);
    g_.resize(count);
    parent_.resize(count);
    closed_.resize(count);
  }
  // Zero means untouched, so when the counter wraps the stamps are wiped and numbering restarts at
  // 1; otherwise ancient stamps could match again.
  if (++query_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    query_ = 1;
  }
  std::vector<int32_t>& g = g_;
  std::vector<int32_t>& parent = parent_;
  std::vector<uint8_t>& closed = closed_;
  const auto touch = [&](int32_t index) {
    if (stamp_[index] == query_) return;
    stamp_[index] = query_;
    g[index] = INT32_MAX;
    parent[index] = -1;
    closed[index] = 0;
  };
  // Never exceeds the true remaining cost, and changes by at most 1 per step, so a closed cell
  // never needs reopening.
  const auto heuristic = [&](int32_t x, int32_t y) {
    return std::max(std::abs(x - goal.x), std::abs(y - goal.y));
  };
  std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<OpenEntry>> open;

  const int32_t startIndex = start.x + start.y * width;
  const int32_t goalIndex = goal.x + goal.y * width;
  touch(startIndex);
  // The goal is touched up front because its closed flag is read after the loop even if the search
  // never reached it.
  touch(goalIndex);
  g[startIndex] = 0;
  open.push({heuristic(start.x, start.y), 0, startIndex});
  while (!open.empty()) {
    const OpenEntry top = open.top();
    open.pop();
    if (closed[top.index] || top.g != g[top.index]) continue;  // a stale entry
    closed[top.index] = 1;
    ++result.expanded;
    if (top.index == goalIndex) break;
    const int32_t x = top.index % width;
    const int32_t y = top.index / width;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int32_t nx = x + dx;
        const int32_t ny = y + dy;
        if (blocked(nx, ny)) continue;
        // A diagonal may not cut a corner: going from (2, 2) to (3, 3) needs both (3, 2) and (2,
        // 3) free.
        if (dx != 0 && dy != 0 && (blocked(x + dx, y) || blocked(x, y + dy))) continue;
        const int32_t next = nx + ny * width;
        touch(next);
        const int32_t cost = top.g + 1;
        if (closed[next] || cost >= g[next]) continue;
        g[next] = cost;
        parent[next] = top.index;
        // A cheaper route pushes a second entry and leaves the old one in the heap, to be skipped
        // when popped.
        open.push({cost + heuristic(nx, ny), cost, next});
      }
    }
  }
  if (!closed[goalIndex]) return result;
  // The start's parent stays -1, which ends the walk. If start and goal coincide, the path is that
  // one cell.
  for (int32_t index = goalIndex; index != -1; index = parent[index]) {
    result.path.emplace_back(static_cast<int16_t>(index % width), static_cast<int16_t>(index / width));
  }
  std::reverse(result.path.begin(), result.path.end());
  return result;
}

}  // namespace qlx::bench
