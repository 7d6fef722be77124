#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class GameUnit;

// Walks the selected own unit along a planned route: one move request per cell, the next one only
// after the server has put the unit on the previous cell; with fast movement on, the whole route in one
// request.
class UnitWayPointManager : public Counted {
 public:
  // route: the cells from the unit's own cell to the target. actAtEnd: the last cell is a blocked
  // container or door the walk acts on from its neighbour; the follower never steps onto it.
  UnitWayPointManager(std::vector<CellPoint> route, bool actAtEnd);
  ~UnitWayPointManager() override;

  // One step of the walk: sends the next cell once the unit stands on the last one sent and no
  // map-objects packet is queued.
  void Update();

  // Whether a step of the route is still to be walked.
  bool HasStepsLeft() const { return !route_.empty(); }
  // The unit the follower moves; 0 for none.
  int64_t GetUnitId() const;
  bool GetActAtEnd() const { return actAtEnd_; }
  const std::vector<CellPoint>& GetRoute() const { return route_; }
  CellPoint GetExpectedCell() const { return expectedCell_; }

 private:
  // Sends the cells as one move request; clears the route when it is refused.
  bool SendCells(const std::vector<CellPoint>& cells);

  bool actAtEnd_ = false;
  IntrusivePtr<GameUnit> unit_;
  std::vector<CellPoint> route_;
  CellPoint expectedCell_{0, 0};
};

}  // namespace qlx
