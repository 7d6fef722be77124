#pragma once

#include "client/battle/CellClickRules.h"

namespace qlx {

class BattleSession;

// Fills the facts the click rules and the cursor hint read about facts.cell from the battle: the mode,
// the turn, the actor and the unit on the cell, the clan levels, the mode item's kind, the weapon's checks,
// traps, objects, containers and doors. The input fields (cell, click, lock, screen) stay as given.
void GatherCellFacts(BattleSession& session, CellClickFacts& facts);

}  // namespace qlx
