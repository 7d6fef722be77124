#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/base/Vector2.h"
#include "tools/testpeer/FrameBuilder.h"

namespace qlx::testpeer {

class BattleScenario;
class PeerExchange;
struct Roster;

// The knob "moves": the battle runs on setting 4 with the own first unit at (4, 4) (8 move, 4 common
// points) and the other side's units far away at (13, 13). After the start a 511 locks the chest. A step
// (509 of one free neighbour cell: on the map, no other unit's start cell, not the chest, the door only when
// open; not before the last step's answer) is answered 800 ms later by the unit's
// new place (511) and its points (507: a move point less, or a common point when none is left); a cell action
// (514) on the door by the open door (511) and a common point less (507); a map mark (526) by the revealed
// area (523, 1, 5) around (12, 12) and 2 s later by (523, 1, 4). 515 and 520 are only recorded; 522 must name
// an own unit first. With routes taken, a 509 may carry a whole route (the client's fast movement): each of
// its cells is answered as a step, 800 ms after the one before.
inline constexpr CellPoint kMovesStartCell{4, 4};
inline constexpr CellPoint kMovesEnemyCell{13, 13};
inline constexpr CellPoint kMovesDoorCell{9, 4};
inline constexpr CellPoint kMovesChestCell{7, 6};
inline constexpr CellPoint kMovesAreaOrigin{12, 12};
inline constexpr int64_t kMovesChestId = 9001;
inline constexpr int64_t kMovesDoorId = 9002;
inline constexpr uint16_t kMovesSettingId = 4;
inline constexpr int8_t kMovesMovePoints = 8;
inline constexpr int8_t kMovesCommonPoints = 4;
inline constexpr int16_t kMovesAreaSize = 3;
inline constexpr int64_t kMovesStepDelayMs = 800;
inline constexpr int64_t kMovesAreaGoneDelayMs = 2000;

// Setting 4, the first player's first unit at the start cell with the knob's points, every unit of the
// other players at the enemy cell.
void ApplyMovesRoster(Roster& roster);
// The 511 that locks the chest: kind 2, state 1, id 9001.
Bytes MovesChestLockBody();
// The 523 (1, 5) of the player: the area around (12, 12) of size 3 listing the enemy cell.
Bytes MovesRevealedAreaBody(int64_t playerId);
// The 523 (1, 4) of the player that ends the area.
Bytes MovesAreaGoneBody(int64_t playerId);

// Follows one battle of the knob: the first unit's cell and points and the door; answers the requests.
class MovesKnob {
 public:
  // Registers the knob's request handlers on the scenario.
  static std::shared_ptr<MovesKnob> Install(BattleScenario& scenario);

  // The battle starts with the roster (already through ApplyMovesRoster): pushes the chest's lock.
  void Start(const Roster& roster, PeerExchange& exchange);
  // Whether a 509 may carry more than one cell.
  void TakeRoutes(bool routes) { routes_ = routes; }
  // The cell the knob's unit stands on after its last answered step; (-1, -1) before the start. The caller
  // holds the scenario's lock.
  CellPoint UnitCell() const { return cell_; }

 private:
  explicit MovesKnob(BattleScenario& scenario) : scenario_(scenario) {}
  void OnStep(PeerExchange& exchange);
  void OnCellAction(PeerExchange& exchange);
  void OnUseItem(PeerExchange& exchange);
  void OnMapMark(PeerExchange& exchange);
  bool IsFree(CellPoint cell) const;
  // The 507 after a point is spent: a move point, or a common point when none is left or commonOnly.
  void PushPoints(PeerExchange& exchange, int64_t delayMs, bool commonOnly);

  BattleScenario& scenario_;
  bool started_ = false;
  int64_t unitId_ = 0;
  int64_t playerId_ = 0;
  int8_t team_ = 0;
  CellPoint cell_{-1, -1};
  std::vector<CellPoint> otherUnits_;  // the other units' start cells
  int8_t movePoints_ = 0;
  int8_t commonPoints_ = 0;
  bool doorOpen_ = false;
  bool routes_ = false;
  std::chrono::steady_clock::time_point stepAnsweredAt_{};
};

}  // namespace qlx::testpeer
