/*
 * Acts as the server for one moving unit in a test battle: it checks each request against its own
 * picture of the map and either pushes the resulting state or reports what was wrong.
 * ApplyMovesRoster places the units, Start copies the own first unit's cell and points out of that
 * roster, and the request handlers then work on these copies. Steps, the door and the point
 * counters share that state, so opening the door changes which later steps are accepted. A refused
 * request changes nothing and gets no push, only a report to the scenario.
 */
#include "tools/testpeer/MovesKnob.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/model/UnitDirection.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kMovesStepId = 509;
constexpr uint16_t kMovesActionPointsId = 507;
constexpr uint16_t kMovesObjectsId = 511;
constexpr uint16_t kMovesCellActionId = 514;
constexpr uint16_t kMovesUseItemId = 522;
constexpr uint16_t kMovesHighlightId = 523;
constexpr uint16_t kMovesMarkId = 526;
constexpr uint8_t kMovesRouteMarker = 0xFF;
constexpr int8_t kMovesDoorKind = 1;
constexpr int8_t kMovesContainerKind = 2;
constexpr int8_t kMovesUnitKind = 4;
constexpr float kMovesViewRadius = 8.0f;
constexpr int16_t kMovesMapSide = 20;
constexpr size_t kMovesUseItemSize = 24;

std::string MovesCellText(CellPoint cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Diagonal neighbours count and the cell itself does not: (4, 4) to (5, 5) gives 1, (4, 4) to (4,
// 4) gives 0.
bool MovesAdjacent(CellPoint a, CellPoint b) {
  return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) == 1;
}

}  // namespace

void ApplyMovesRoster(Roster& roster) {
  roster.settingId = kMovesSettingId;
  if (roster.players.empty()) return;
  const int64_t own = roster.players.front().id;
  bool first = true;
  for (Roster::Unit& unit : roster.units) {
    // Only the own player's first unit is moved; the player's further units keep their cells, and
    // Start later treats them as obstacles.
    if (unit.owner == own && first) {
      unit.x = kMovesStartCell.x;
      unit.y = kMovesStartCell.y;
      unit.movePoints = kMovesMovePoints;
      unit.commonPoints = kMovesCommonPoints;
      first = false;
    } else if (unit.owner != own) {
      unit.x = kMovesEnemyCell.x;
      unit.y = kMovesEnemyCell.y;
    }
  }
}

Bytes MovesChestLockBody() {
  WireWriter body;
  body.I16(1).U8(kMovesContainerKind).U8(1).I16(kMovesChestCell.x).I16(kMovesChestCell.y).I64(kMovesChestId);
  return body.Get();
}

Bytes MovesRevealedAreaBody(int64_t playerId) {
  WireWriter body;
  body.U8(1).U8(5).I64(playerId).I16(kMovesAreaOrigin.x).I16(kMovesAreaOrigin.y).I16(kMovesAreaSize);
  body.I16(1).I16(kMovesEnemyCell.x).I16(kMovesEnemyCell.y);
  return body.Get();
}

Bytes MovesAreaGoneBody(int64_t playerId) {
  WireWriter body;
  body.U8(1).U8(4).I64(playerId);
  return body.Get();
}

// The four handlers share one knob and keep it alive through their pointers. The knob holds a
// plain reference to the scenario, so the scenario must outlive any use of it.
std::shared_ptr<MovesKnob> MovesKnob::Install(BattleScenario& scenario) {
  std::shared_ptr<MovesKnob> knob(new MovesKnob(scenario));
  scenario.OnRequest(kMovesStepId, [knob](PeerExchange& exchange) { knob->OnStep(exchange); });
  scenario.OnRequest(kMovesCellActionId, [knob](PeerExchange& exchange) { knob->OnCellAction(exchange); });
  scenario.OnRequest(kMovesUseItemId, [knob](PeerExchange& exchange) { knob->OnUseItem(exchange); });
  scenario.OnRequest(kMovesMarkId, [knob](PeerExchange& exchange) { knob->OnMapMark(exchange); });
  return knob;
}

void MovesKnob::Start(const Roster& roster, PeerExchange& exchange) {
  // Stays false when the roster has no unit of the first player, and steps and cell actions are
  // then reported instead of answered.
  started_ = false;
  if (roster.players.empty()) return;
  playerId_ = roster.players.front().id;
  team_ = roster.players.front().team;
  otherUnits_.clear();
  for (const Roster::Unit& unit : roster.units) {
    // After the first own unit is found started_ is true, so the own player's later units land in
    // the obstacle list together with the other side's. A negative coordinate means no cell is
    // blocked for that unit.
    if (unit.owner != playerId_ || started_) {
      if (unit.x >= 0 && unit.y >= 0) otherUnits_.emplace_back(unit.x, unit.y);
      continue;
    }
    unitId_ = unit.id;
    cell_ = CellPoint(unit.x, unit.y);
    movePoints_ = unit.movePoints;
    commonPoints_ = unit.commonPoints;
    started_ = true;
  }
  doorOpen_ = false;
  exchange.Push(kMovesObjectsId, MovesChestLockBody());
}

// Valid coordinates run from 0 to 19. The other units block the cells they had at the start, as
// the list is filled only in Start.
bool MovesKnob::IsFree(CellPoint cell) const {
  if (cell.x < 0 || cell.y < 0 || cell.x >= kMovesMapSide || cell.y >= kMovesMapSide) return false;
  if (cell == kMovesChestCell || std::find(otherUnits_.begin(), otherUnits_.end(), cell) != otherUnits_.end())
    return false;
  return cell != kMovesDoorCell || doorOpen_;
}

// The point is taken before the body is written, so the push shows what is left. From 8 move and 4
// common points a step gives 7 and 4, and opening the door after it gives 7 and 3. With nothing
// left to spend the counters stay at 0 and the push still goes out.
void MovesKnob::PushPoints(PeerExchange& exchange, int64_t delayMs, bool commonOnly) {
  if (movePoints_ > 0 && !commonOnly) {
    --movePoints_;
  } else if (commonPoints_ > 0) {
    --commonPoints_;
  }
  WireWriter points;
  points.I64(unitId_).U8(static_cast<uint8_t>(movePoints_)).U8(static_cast<uint8_t>(commonPoints_)).U8(0xFF);
  exchange.PushAfter(delayMs, kMovesActionPointsId, points.Get());
}

void MovesKnob::OnStep(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const int64_t unitId = in.I64();
  const uint8_t marker = in.U8();
  const uint8_t count = in.U8();
  std::vector<CellPoint> route;
  // Without routes one cell is read whatever the count says, so a second cell is left over and
  // fails the size check below. With routes a count of 0 reads no cell and is refused by the count
  // check, which is why route.front() is valid later on.
  for (size_t i = 0; i < (routes_ ? size_t{count} : size_t{1}) && !in.Failed(); ++i) {
    const auto x = static_cast<int16_t>(in.U8());
    const auto y = static_cast<int16_t>(in.U8());
    route.emplace_back(x, y);
  }
  if (in.Failed() || in.Left() != 0) {
    scenario_.Report("509: body of the wrong size");
    return;
  }
  if (!started_ || unitId != unitId_ || marker != kMovesRouteMarker || count == 0 ||
      (!routes_ && count != 1)) {
    scenario_.Report("509.step: unit " + std::to_string(unitId) + ", marker " + std::to_string(marker) +
                     ", count " + std::to_string(count) + "; expected unit " + std::to_string(unitId_) +
                     ", marker 255, count " + (routes_ ? "1 or more" : "1"));
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // Compares with the time the last cell's answer falls due, so after a route of three cells the
  // next step is early until about 2400 ms have passed.
  if (now < stepAnsweredAt_) {
    scenario_.Report("509.early: the step to " + MovesCellText(route.front()) +
                     " came before the answer to the last");
    return;
  }
  // The whole route is walked before anything changes. One bad cell refuses all of it, and cell_
  // and the points stay as they were.
  CellPoint from = cell_;
  for (const CellPoint& to : route) {
    if (!MovesAdjacent(from, to) || !IsFree(to)) {
      scenario_.Report("509.step: " + MovesCellText(to) + " is no free neighbour of " + MovesCellText(from));
      return;
    }
    from = to;
  }
  // Each cell of the route is answered a step's time after the one before.
  int64_t delayMs = 0;
  // The knob's state moves to the end of the route at once and only the pushes are spread out:
  // three cells are answered after 800, 1600 and 2400 ms, each with its own place and points.
  for (const CellPoint& to : route) {
    delayMs += kMovesStepDelayMs;
    // Must be worked out before cell_ is overwritten, since it is the offset from the previous
    // cell to this one.
    const int32_t direction =
        DirectionOfCellOffset(static_cast<int16_t>(to.x - cell_.x), static_cast<int16_t>(to.y - cell_.y));
    cell_ = to;
    WireWriter place;
    place.I16(1).U8(kMovesUnitKind).U8(0).I16(to.x).I16(to.y).I64(unitId_);
    place.U8(static_cast<uint8_t>(team_))
        .F32(kMovesViewRadius)
        .U8(1)
        .U8(1)
        .U8(static_cast<uint8_t>(direction));
    exchange.PushAfter(delayMs, kMovesObjectsId, place.Get());
    PushPoints(exchange, delayMs, false);
  }
  // The server times its pushes in whole milliseconds from a later clock reading, so the last answer can
  // leave up to a millisecond before now + delay: count from the millisecond now lies in.
  stepAnsweredAt_ = std::chrono::floor<std::chrono::milliseconds>(now) + std::chrono::milliseconds(delayMs);
}

void MovesKnob::OnCellAction(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const int64_t unitId = in.I64();
  // The braces fix the reading order, x before y; plain function arguments could be evaluated in
  // either order.
  const CellPoint cell{static_cast<int16_t>(in.U16()), static_cast<int16_t>(in.U16())};
  if (in.Failed() || in.Left() != 0) {
    scenario_.Report("514: body of the wrong size");
    return;
  }
  if (!started_ || unitId != unitId_ || cell != kMovesDoorCell || !MovesAdjacent(cell_, cell)) {
    scenario_.Report("514.cell: unit " + std::to_string(unitId) + " at " + MovesCellText(cell_) +
                     " acts on " + MovesCellText(cell) + "; expected the door " +
                     MovesCellText(kMovesDoorCell) + " next to unit " + std::to_string(unitId_));
    return;
  }
  // From here on IsFree lets the unit step onto the door cell.
  doorOpen_ = true;
  WireWriter door;
  door.I16(1).U8(kMovesDoorKind).U8(1).I16(cell.x).I16(cell.y).I64(kMovesDoorId);
  exchange.Push(kMovesObjectsId, door.Get());
  PushPoints(exchange, 0, true);
}

// Checks the request and pushes nothing. The size is tested before the id, so a body of the wrong
// length gets one report and its id is not judged.
void MovesKnob::OnUseItem(PeerExchange& exchange) {
  const Bytes& body = exchange.BodyBytes();
  WireReader in(body);
  const int64_t unitId = in.I64();
  if (body.size() != kMovesUseItemSize || in.Failed()) {
    scenario_.Report("522: body of " + std::to_string(body.size()) + " bytes; expected 24");
    return;
  }
  if (unitId != unitId_) {
    scenario_.Report("522.order: the first field " + std::to_string(unitId) + " is not the unit " +
                     std::to_string(unitId_));
  }
}

void MovesKnob::OnMapMark(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  // The marked cell is read only to check the body's size; the revealed area is the same wherever
  // the mark lies.
  in.U16();
  in.U16();
  if (in.Failed() || in.Left() != 0) {
    scenario_.Report("526: body of the wrong size");
    return;
  }
  exchange.Push(kMovesHighlightId, MovesRevealedAreaBody(playerId_));
  exchange.PushAfter(kMovesAreaGoneDelayMs, kMovesHighlightId, MovesAreaGoneBody(playerId_));
}

}  // namespace qlx::testpeer
