/*
 * Plays the server's side of a small battle: it generates the roster's map, gives each unit a
 * cell, checks the first unit's one-cell steps and sends the result at the end of the turn. The
 * setup fills one shared state, which the start callback and the request handlers all hold, so a
 * step changes what the next step is measured from. The public functions that return cells or
 * places keep no state: they generate the map again from the roster, and so rely on the same seed
 * giving the same map.
 */
#include "tools/testpeer/RoundTripVariant.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapSetting.h"
#include "game/battle/SeededRandom.h"
#include "game/model/GameResultSummary.h"
#include "game/model/UnitDirection.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kMoveId = 509;
constexpr uint16_t kMapObjectsId = 511;
constexpr uint16_t kActionPointsId = 507;
constexpr uint16_t kEndTurnId = 513;
constexpr uint16_t kResultId = 502;
constexpr uint16_t kPlayerListId = 201;
constexpr int64_t kNoMoveDelayMs = 2000;
constexpr uint8_t kUnitKind = 4;
constexpr float kViewRadius = 8.0f;
constexpr int32_t kStartDirection = 7;
// Three bytes take the last row's closing U16 and one byte of the experience before it, so a cut
// body ends in the middle of a field.
constexpr size_t kCutBytes = 3;
constexpr int32_t kLostOutcome = 2;

// The generated map of the roster's battle and its start cells.
struct BattleMap {
  IntrusivePtr<Map> map;
  std::vector<CellPoint> starts;
};

BattleMap GenerateMap(const Roster& roster) {
  BattleMap out;
  const IntrusivePtr<MapSetting> setting = MapDataRepository::Instance().FindMapSetting(roster.settingId);
  // An unknown setting or a seed of 0 leaves the map null and the start list empty. Callers have
  // to test the map before they use it.
  if (!setting || roster.seed == 0) return out;
  SeededRandom random;
  random.Seed(static_cast<uint32_t>(roster.seed));
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  out.map = setting->Generate(random, objects, roster.flags);
  out.starts = setting->startCells;
  // A setting without a list falls back to its single start cell, so NearestFreeCell has at least
  // one point to measure from.
  if (out.starts.empty()) out.starts.push_back(setting->startCell);
  return out;
}

bool IsFree(Map& map, CellPoint cell, const std::vector<CellPoint>& taken) {
  // The order matters: the obstacle is looked up only for a cell that the map accepts as valid.
  return map.IsValidCell(cell) && map.GetObstacleAt(cell) == 0 &&
         std::find(taken.begin(), taken.end(), cell) == taken.end();
}

// The free cell nearest to any start cell; the first in row order among equals.
CellPoint NearestFreeCell(BattleMap& battle, const std::vector<CellPoint>& taken) {
  // This value comes back unchanged when the map has no free cell, so a result of (-1, -1) means
  // that none was found.
  CellPoint best{-1, -1};
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (int16_t y = 0; y < battle.map->GetHeight(); ++y) {
    for (int16_t x = 0; x < battle.map->GetWidth(); ++x) {
      const CellPoint cell{x, y};
      if (!IsFree(*battle.map, cell, taken)) continue;
      for (const CellPoint& start : battle.starts) {
        const int64_t dx = x - start.x;
        const int64_t dy = y - start.y;
        // Squared distances order the cells just as real ones would, without a root. The strict
        // comparison keeps the earlier cell on a tie: around a start at (5, 5), both (5, 4) and
        // (4, 5) are at distance 1, but the row y = 4 is scanned first, so (5, 4) stays.
        if (dx * dx + dy * dy < bestDistance) {
          bestDistance = dx * dx + dy * dy;
          best = cell;
        }
      }
    }
  }
  return best;
}

std::vector<CellPoint> PlaceUnits(const Roster& roster, BattleMap& battle) {
  std::vector<CellPoint> cells;
  if (!battle.map) return cells;
  for (const Roster::Unit& unit : roster.units) {
    const CellPoint own{unit.x, unit.y};
    // A valid roster cell is used as it is, with no test for obstacles or other units. Only the
    // fallback search avoids obstacles and the cells given to units earlier in the roster.
    cells.push_back(battle.map->IsValidCell(own) ? own : NearestFreeCell(battle, cells));
  }
  return cells;
}

std::optional<CellPoint> StepCell(Map& map, const std::vector<CellPoint>& cells) {
  if (cells.empty()) return std::nullopt;
  for (int16_t dy = -1; dy <= 1; ++dy) {
    for (int16_t dx = -1; dx <= 1; ++dx) {
      // The sums are computed as int, and brace initialization refuses to narrow them, hence the
      // casts. From (4, 4) the order is (3, 3), (4, 3), (5, 3), (3, 4) and so on, up to (5, 5).
      const CellPoint next{static_cast<int16_t>(cells[0].x + dx), static_cast<int16_t>(cells[0].y + dy)};
      if ((dx != 0 || dy != 0) && IsFree(map, next, cells)) return next;
    }
  }
  return std::nullopt;
}

void WriteUnitPlace(WireWriter& out, const Roster& roster, const Roster::Unit& unit, CellPoint cell,
                    int32_t direction) {
  const Roster::Player* owner = roster.FindPlayer(unit.owner);
  out.U8(kUnitKind).U8(0).I16(cell.x).I16(cell.y).I64(unit.id);
  // A unit whose owner is not among the players goes out with team 0.
  out.U8(static_cast<uint8_t>(owner ? owner->team : 0)).F32(kViewRadius).U8(1).U8(1);
  out.U8(static_cast<uint8_t>(direction));
}

Bytes PlacesBody(const Roster& roster, const std::vector<CellPoint>& cells) {
  WireWriter places;
  // The count uses the same limit as the loop, the shorter of the two lists. Without a map there
  // are no cells, and the body is just a count of 0.
  places.I16(static_cast<int16_t>(std::min(cells.size(), roster.units.size())));
  for (size_t i = 0; i < cells.size() && i < roster.units.size(); ++i)
    WriteUnitPlace(places, roster, roster.units[i], cells[i], kStartDirection);
  return places.Get();
}

// The summary, then a row for each player: the first one's with the score and the experience, the others'
// with none.
Bytes ResultBody(const Roster& roster, const GameResultSummary& summary, uint16_t firstScore,
                 uint16_t firstExperience) {
  WireWriter out;
  WriteGameResultSummary(out, summary);
  out.U16(static_cast<uint16_t>(roster.players.size()));
  for (size_t i = 0; i < roster.players.size(); ++i) {
    const Roster::Player& player = roster.players[i];
    // The brief tag: nick, level, rank, clan 0, flags 0; then score, experience and the third value.
    out.Str(player.nick).U8(static_cast<uint8_t>(player.level)).U8(0).I16(0).U16(0);
    out.U16(i == 0 ? firstScore : 0).U16(i == 0 ? firstExperience : 0).U16(0);
  }
  return out.Get();
}

// What one battle of the variant knows; touched only under the scenario's lock.
struct RoundTripState {
  RoundTripKnobs knobs;
  Roster roster;
  BattleMap battle;
  // Runs parallel to roster.units; entry 0 is the first unit's current cell, which OnStep
  // overwrites.
  std::vector<CellPoint> cells;
  // What the first unit has left: taken from the roster at setup and lowered by one for each
  // accepted step.
  int8_t movePoints = 0;
};

void PushResult(PeerExchange& exchange, const RoundTripState& state, int64_t delayMs) {
  Bytes result = RoundTripResultBody(state.roster);
  // The cut is made on the finished body, so everything before the last three bytes is the same as
  // in the full result.
  if (state.knobs.cutResult) result.resize(result.size() - kCutBytes);
  const Bytes players = LobbyScenario::PlayerListBody(LobbyScenario::LobbyKnobs{}.area,
                                                      LobbyScenario::LobbyKnobs{}.playerLevel);
  // Both messages get the same delay, with the result queued ahead of the player list.
  exchange.PushAfter(delayMs, kResultId, result);
  exchange.PushAfter(delayMs, kPlayerListId, players);
}

// Each check reports and returns before anything is changed, so a refused step gets no answer and
// leaves the cell and the move points as they were.
void OnStep(BattleScenario& scenario, RoundTripState& state, PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const int64_t unitId = in.I64();
  in.U8();  // the route marker
  const uint8_t count = in.U8();
  const CellPoint to{static_cast<int16_t>(in.U8()), static_cast<int16_t>(in.U8())};
  // Tested once after all the reads, which catches a short body as well as extra bytes. A
  // well-formed one has 8 + 1 + 1 + 1 + 1 = 12 bytes.
  if (in.Failed() || in.Left() != 0) {
    scenario.Report("509: body of the wrong size");
    return;
  }
  // The code below takes the first unit, its cell and the map without further tests, so all three
  // must exist here.
  if (state.roster.units.empty() || state.cells.empty() || !state.battle.map) {
    scenario.Report("509.step: no battle");
    return;
  }
  const Roster::Unit& first = state.roster.units.front();
  if (unitId != first.id || count != 1) {
    scenario.Report("509.step: unit " + std::to_string(unitId) + ", count " + std::to_string(count) +
                    "; expected unit " + std::to_string(first.id) + ", count 1");
    return;
  }
  const CellPoint from = state.cells[0];
  const int32_t dx = to.x - from.x;
  const int32_t dy = to.y - from.y;
  // The larger of the two offsets is 1 for exactly the eight neighbours. From (4, 4), a step to
  // (5, 5) gives 1 and passes, (6, 4) gives 2, and staying put gives 0.
  if (std::max(std::abs(dx), std::abs(dy)) != 1 || !IsFree(*state.battle.map, to, state.cells)) {
    scenario.Report("509.step: (" + std::to_string(to.x) + ", " + std::to_string(to.y) +
                    ") is no free neighbour of (" + std::to_string(from.x) + ", " + std::to_string(from.y) +
                    ")");
    return;
  }
  // Stored before the replies are built, so that the next step is measured from the new cell.
  state.cells[0] = to;
  state.movePoints = static_cast<int8_t>(state.movePoints - 1);
  WireWriter place;
  // The body has the layout of PlacesBody with a count of one; only the moved unit is sent, now
  // facing the way it stepped.
  place.I16(1);
  WriteUnitPlace(place, state.roster, first, to,
                 DirectionOfCellOffset(static_cast<int16_t>(dx), static_cast<int16_t>(dy)));
  exchange.Reply(kMapObjectsId, place.Get());
  WireWriter points;
  points.I64(first.id)
      .U8(static_cast<uint8_t>(state.movePoints))
      .U8(static_cast<uint8_t>(first.commonPoints));
  points.U8(0xFF);
  exchange.Reply(kActionPointsId, points.Get());
}

}  // namespace

std::vector<CellPoint> RoundTripUnitCells(const Roster& roster) {
  BattleMap battle = GenerateMap(roster);
  return PlaceUnits(roster, battle);
}

Bytes UnitPlacesBody(const Roster& roster) {
  BattleMap battle = GenerateMap(roster);
  return PlacesBody(roster, PlaceUnits(roster, battle));
}

std::optional<CellPoint> RoundTripStepCell(const Roster& roster) {
  BattleMap battle = GenerateMap(roster);
  const std::vector<CellPoint> cells = PlaceUnits(roster, battle);
  // The map is tested before it is dereferenced; a roster whose map does not generate has no step
  // to offer.
  return battle.map ? StepCell(*battle.map, cells) : std::nullopt;
}

Bytes RoundTripResultBody(const Roster& roster) {
  GameResultSummary summary;
  summary.unitsKilled = 1;
  summary.damageGiven = 100;
  summary.outcome = 1;
  summary.experience = 30;
  summary.elapsed = 60000;
  // The first player's row below repeats the summary's 30 experience, so the two have to be
  // changed together.
  summary.money = 10;
  return ResultBody(roster, summary, 1, 30);
}

Bytes LeaveResultBody(const Roster& roster) {
  GameResultSummary summary;
  summary.outcome = kLostOutcome;
  summary.elapsed = 60000;
  return ResultBody(roster, summary, 0, 0);
}

BattleScenario::Setup RoundTripVariant(const RoundTripKnobs& knobs) {
  // The knobs are captured by value, since the setup may run after the caller's argument is gone.
  return [knobs](BattleScenario& scenario) {
    // Shared ownership keeps the state alive after this setup returns, for as long as any of the
    // callbacks below holds it.
    auto state = std::make_shared<RoundTripState>();
    state->knobs = knobs;
    // This is a copy: later changes to the scenario's roster do not reach this battle.
    state->roster = scenario.GetRoster();
    state->battle = GenerateMap(state->roster);
    state->cells = PlaceUnits(state->roster, state->battle);
    // An empty roster has no front unit; the move points then stay 0 and OnStep refuses every
    // step.
    if (!state->roster.units.empty()) state->movePoints = state->roster.units.front().movePoints;
    scenario.AddAfterStart([state](PeerExchange& exchange) {
      exchange.Push(kMapObjectsId, PlacesBody(state->roster, state->cells));
      if (state->knobs.noMove) PushResult(exchange, *state, kNoMoveDelayMs);
    });
    // The handlers keep a plain pointer, so the scenario must outlive every call to them.
    BattleScenario* peer = &scenario;
    scenario.OnRequest(kMoveId, [peer, state](PeerExchange& exchange) { OnStep(*peer, *state, exchange); });
    scenario.OnRequest(kEndTurnId, [peer, state](PeerExchange& exchange) {
      // A body that should not be there is reported, but the result still goes out, so the battle
      // ends either way.
      if (!exchange.BodyBytes().empty()) peer->Report("513: body not empty");
      PushResult(exchange, *state, 0);
    });
  };
}

}  // namespace qlx::testpeer
