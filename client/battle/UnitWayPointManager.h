#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"

namespace qlx {

// The route follower of the own unit's running move. A shell so far: it has no steps.
class UnitWayPointManager : public Counted {
 public:
  UnitWayPointManager();
  ~UnitWayPointManager() override;

  // Whether a step of the route is still to be walked.
  bool HasStepsLeft() const;
  // The unit the follower moves; 0 for none.
  int64_t GetUnitId() const;
};

}  // namespace qlx
