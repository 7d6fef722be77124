/*
 * The constructor drops the unit's own cell from the route, cuts the rest to the unit's points
 * and, with fast movement on, sends it at once. Otherwise each step of Update sends one cell. The
 * awaited cell is shared by both paths: Update does nothing until the unit stands there. A blocked
 * cell ends the walk, and when it is the last one of a route that acts at its end, it is acted on
 * instead of entered.
 */
#include "client/battle/UnitWayPointManager.h"

#include <algorithm>
#include <utility>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/net/requests/BattleRequests.h"
#include "client/settings/UserConfig.h"
#include "client/settings/UserConfigSettings.h"
#include "engine/core/log/LogLine.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"

namespace qlx {

namespace {

// The unit's common and move points together.
constexpr int32_t kWayAllPoints = 2;
// The points every action spends.
constexpr int32_t kWayCommonPoints = 0;

// The cell is free in the battle's passability matrix.
bool IsWayCellFree(const BattleSession& session, CellPoint cell) {
  // A missing matrix or a cell outside it counts as blocked.
  const IntrusivePtr<Matrix<int>>& matrix = session.passabilityMatrix;
  return matrix && matrix->IsInsideCell(cell) && matrix->AtCell(cell) == 0;
}

bool IsFastMovementOn() {
  const UserConfig* config = UserConfig::Peek();
  return config != nullptr && config->GetSettings().fastUnitMovement;
}

}  // namespace

UnitWayPointManager::UnitWayPointManager(std::vector<CellPoint> route, bool actAtEnd)
    : actAtEnd_(actAtEnd), route_(std::move(route)) {
  const bool fast = IsFastMovementOn();
  if (route_.empty()) return;
  expectedCell_ = route_.front();
  // The unit already stands on this cell, so it is awaited but not sent, and the first Update can
  // go straight to the next one.
  route_.erase(route_.begin());
  BattleSession& session = BattleSession::Instance();
  unit_ = session.unitManager ? session.unitManager->FindActiveUnit(session.selectedUnitId) : nullptr;
  if (!unit_) {
    route_.clear();
    LogLine(LogLevel::Warning) << "WayPointManager: source unit not found";
    return;
  }
  BattleMapView& view = BattleMapView::Instance();
  if (!view.IsCellOnScreen(unit_->GetCell())) {
    const Vector2f point = view.CellToScreen(unit_->GetCell(), false);
    view.CenterOnCell(Vector2f(-point.x, -point.y), true);
  }
  // One point pays for one cell: 7 cells with 4 points keep the first 4. Negative points become 0,
  // since the cast to size_t would turn them into a huge limit.
  const int32_t points = std::max<int32_t>(0, unit_->GetActionPoints(kWayAllPoints));
  if (route_.size() > static_cast<size_t>(points)) route_.resize(static_cast<size_t>(points));
  session.ShowRoutePreview(0);
  if (!fast || route_.empty()) return;
  // A blocked last cell kept for the act stays in the route; the walk acts on it on arrival.
  const bool keepLast = actAtEnd_ && !IsWayCellFree(session, route_.back());
  std::vector<CellPoint> cells = route_;
  if (keepLast) cells.pop_back();
  if (cells.empty()) return;
  const CellPoint lastSent = cells.back();
  if (!SendCells(cells)) return;
  if (keepLast) {
    // With cells A, B, C and C blocked, A and B have been sent, B is awaited and C alone stays for
    // Update to act on.
    route_.erase(route_.begin(), route_.end() - 1);
    expectedCell_ = lastSent;
  } else {
    route_.clear();
  }
}

UnitWayPointManager::~UnitWayPointManager() = default;

int64_t UnitWayPointManager::GetUnitId() const { return unit_ ? unit_->GetUnitId() : 0; }

bool UnitWayPointManager::SendCells(const std::vector<CellPoint>& cells) {
  if (SendMoveRoute(unit_->GetUnitId(), cells, static_cast<int32_t>(cells.size()))) return true;
  route_.clear();
  return false;
}

void UnitWayPointManager::Update() {
  if (!unit_ || unit_->GetCell() != expectedCell_ || route_.empty()) return;
  BattleSession& session = BattleSession::Instance();
  // Nothing has been taken off the route yet, so a later Update tries the same step again.
  if (session.HasPacket(511)) return;
  const CellPoint next = route_.front();
  expectedCell_ = next;
  route_.erase(route_.begin());
  if (IsWayCellFree(session, next)) {
    SendCells({next});
    return;
  }
  // Read before the clear, after which any blocked cell would look like the last one.
  const bool wasLast = route_.empty();
  route_.clear();
  if (wasLast && actAtEnd_ && unit_->GetActionPoints(kWayCommonPoints) > 0) {
    session.OnCellAction(next, true, true);
  }
}

}  // namespace qlx
