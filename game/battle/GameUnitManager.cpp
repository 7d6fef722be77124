/*
 * Answers a battle's unit queries by scanning one list in order, so the first match wins. The
 * constructor strips null entries once, which is why the loops dereference without a check.
 * Lookups by cell and of active units go by the leave time, while collecting and counting go by
 * hit points: a unit at 0 hp whose leave effects have not run still holds its cell but is no
 * longer counted.
 */
#include "game/battle/GameUnitManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "game/battle/GameUnit.h"

namespace qlx {

namespace {

// A unit not yet placed has the cell (-1, -1), so without this test a lookup there would match it.
bool IsUnitCell(CellPoint cell) { return cell.x >= 0 && cell.y >= 0; }

}  // namespace

GameUnitManager::GameUnitManager(UnitList units) : units_(std::move(units)) {
  std::erase_if(units_, [](const IntrusivePtr<GameUnit>& unit) { return unit == nullptr; });
}

GameUnitManager::~GameUnitManager() {
  for (const auto& unit : units_) unit->DropVisual();
  units_.clear();
}

IntrusivePtr<GameUnit> GameUnitManager::FindUnit(int64_t unitId) const {
  // A unit without a unit record reports id 0, so 0 must not reach the comparison.
  if (unitId == 0) return nullptr;
  for (const auto& unit : units_) {
    if (unit->GetUnitId() == unitId) return unit;
  }
  return nullptr;
}

IntrusivePtr<GameUnit> GameUnitManager::FindActiveUnit(int64_t unitId) const {
  IntrusivePtr<GameUnit> unit = FindUnit(unitId);
  return unit != nullptr && unit->IsInPlay() ? unit : nullptr;
}

IntrusivePtr<GameUnit> GameUnitManager::FindUnitAtCell(CellPoint cell) const {
  if (!IsUnitCell(cell)) return nullptr;
  for (const auto& unit : units_) {
    if (unit->IsInPlay() && unit->GetCell() == cell) return unit;
  }
  return nullptr;
}

IntrusivePtr<GameUnit> GameUnitManager::FindRecentlyFallenUnitAt(CellPoint cell) const {
  if (!IsUnitCell(cell)) return nullptr;
  const auto now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  for (const auto& unit : units_) {
    const int64_t leaveTime = unit->GetLeaveTime();
    // Units in play have leave time 0 and are passed over; one that left at 10000 is found up to
    // and including 15000.
    if (leaveTime > 0 && unit->GetCell() == cell && leaveTime + GameUnit::kFallenShowMs >= now) return unit;
  }
  return nullptr;
}

void GameUnitManager::CollectLiveUnits(int16_t team, UnitList& out) const {
  out.clear();
  for (const auto& unit : units_) {
    // Here 0 stands for every team, whereas CountLiveUnits takes -1 for that and counts 0 as a
    // team of its own.
    if (unit->GetState().hitPoints >= 1 && (team == 0 || unit->GetTeam() == team)) out.push_back(unit);
  }
}

void GameUnitManager::CollectPlayerUnits(int64_t playerId, UnitList& out) const {
  out.clear();
  if (playerId == 0) return;
  for (const auto& unit : units_) {
    if (unit->GetState().hitPoints > 0 && unit->GetOwnerId() == playerId) out.push_back(unit);
  }
}

int32_t GameUnitManager::CountLiveUnits(int16_t team) const {
  return static_cast<int32_t>(std::count_if(units_.begin(), units_.end(), [team](const auto& unit) {
    return unit->GetState().hitPoints > 0 && (team == -1 || unit->GetTeam() == team);
  }));
}

int32_t GameUnitManager::CountPlayerLiveUnits(int64_t playerId) const {
  if (playerId == 0) return 0;
  return static_cast<int32_t>(std::count_if(units_.begin(), units_.end(), [playerId](const auto& unit) {
    return unit->GetState().hitPoints > 0 && unit->GetOwnerId() == playerId;
  }));
}

}  // namespace qlx
