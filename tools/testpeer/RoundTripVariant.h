#pragma once

#include <optional>
#include <vector>

#include "engine/core/base/Vector2.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/Roster.h"

namespace qlx::testpeer {

struct RoundTripKnobs {
  bool cutResult = false;  // the result (502) goes out 3 bytes short
  bool noMove = false;     // the result and the player list follow two seconds after the first turn
};

// The variant "roundtrip": after the battle start (505) every unit's place (511: kind 4, at its roster cell
// or else at the free cell nearest a start position), then the first turn; a step of the first unit (509) to
// a free neighbour cell is answered by its new place (511) and its action points (507), any other step is the
// check failure "509.step: ..."; the end of the turn (513) by the result (502) and the location's player list
// (201).
BattleScenario::Setup RoundTripVariant(const RoundTripKnobs& knobs = {});

// The cells the variant places the roster's units on, in roster order; empty when the map does not generate.
std::vector<CellPoint> RoundTripUnitCells(const Roster& roster);
// The units' places (511: kind 4, facing 7) at the cells above, in roster order.
Bytes UnitPlacesBody(const Roster& roster);
// The first free neighbour cell of the first unit's place in row order, one the variant takes as a step.
std::optional<CellPoint> RoundTripStepCell(const Roster& roster);
// The result the variant sends: a summary (1 killed, 100 damage given, won, 30 experience, 60000 ms, 10
// money) and the players' rows (score 1 and 0, experience 30 and 0).
Bytes RoundTripResultBody(const Roster& roster);
// The result of the first player when it leaves the battle: a summary of a loss (nothing killed, given or
// won, 60000 ms) and the players' rows without score or experience.
Bytes LeaveResultBody(const Roster& roster);

}  // namespace qlx::testpeer
