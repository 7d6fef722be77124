#include "client/battle/UnitWayPointManager.h"

namespace qlx {

UnitWayPointManager::UnitWayPointManager() = default;

UnitWayPointManager::~UnitWayPointManager() = default;

bool UnitWayPointManager::HasStepsLeft() const { return false; }

int64_t UnitWayPointManager::GetUnitId() const { return 0; }

}  // namespace qlx
