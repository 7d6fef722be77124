#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"

namespace qlx {

// Walking distances from one start cell over a grid, and the routes along them. Every step costs 1 in
// all eight directions; a diagonal step never cuts the corner of a blocked cell.
class RouteManager : public Counted {
 public:
  // The value of a blocked cell, in the input and in the distances.
  static constexpr int32_t kBlocked = 999999999;

  // Copies the matrix (0 free, kBlocked blocked, another positive value: reached at that distance) and
  // runs the distance wave from the start. A null matrix gives a manager without distances.
  RouteManager(const IntrusivePtr<Matrix<int>>& matrix, CellPoint start);

  // The cells from the start to the target, both included; empty when the target was not reached. A
  // blocked target is never part of the route, which then ends on the first cell next to it.
  // allowCornerCut lets a step go diagonally past a blocked side.
  std::vector<CellPoint> BuildRoute(CellPoint target, bool allowCornerCut) const;

  bool IsInside(CellPoint cell) const;
  // Outside the matrix (or without one) or blocked.
  bool IsUnreachable(CellPoint cell) const;

  CellPoint GetStart() const { return start_; }
  // 0 unreached, kBlocked blocked, n reached in n - 1 steps (the start holds 1); null without a matrix.
  const IntrusivePtr<Matrix<int>>& GetDistances() const { return distances_; }

 private:
  // The distance wave from the start (inside the matrix) over distances_.
  void RunWave();

  CellPoint start_;
  IntrusivePtr<Matrix<int>> distances_;
};

}  // namespace qlx
