#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/base/Vector2.h"

namespace qlx {

class GameContainer;

// Requests of the player's battle actions. Each answers whether the game client sent it. "Own unit":
// refused unless the unit is one of the own player's. Except where noted, a sent action clears the
// battle's weapon-switch flag.

// 509: one step of the own unit's way: refused for a count of 0 or above 255, a point outside 0..254, a
// unit not in play or too few action points for count steps. Locks the input for 1500 ms.
bool SendMoveRoute(int64_t unitId, std::vector<CellPoint> route, int32_t count);
// 509: the tutorial is over: the own first unit "moves" to (255, 255). Keeps the switch flag.
bool SendTutorialFinished();
// 513: only on the own turn; closes the overlays when the battle's overlay flag is set and gives the turn
// away, so a second call sends nothing.
bool SendEndTurn();
// 514: an own unit's action on a free cell; input lock 1000 ms.
bool SendCellAction(int64_t unitId, CellPoint cell);
// 515: an own unit opens a chest, only in a running battle; input lock and reply wait 7000 ms.
bool SendOpenContainer(int64_t unitId, int64_t mapItemId);
// 516: an own unit's exchange with a container, only in a running battle.
bool SendChangeStuff(int64_t unitId, const GameContainer& first, const GameContainer& second);
// 518: a unit's slots and containers, only in a running battle.
bool SendInventoryChange(int64_t unitId, const std::array<int64_t, 3>& slotIds, const GameContainer& first,
                         const GameContainer& second);
// 519: an own unit switches weapons; reply wait 1500 ms; keeps the switch flag.
bool SendSwitchWeapon(int64_t unitId);
// 520: an own unit shoots at the cell with the battle's weapon value and the flag of its action mode
// (7: 1, 12: 2, 16: 4, else 0); input lock 500 ms, reply wait 1500 ms.
bool SendShoot(int64_t unitId, CellPoint cell);
// 521: an own unit looks through its optic at the cell, with the battle's weapon value.
bool SendUseOptic(int64_t unitId, CellPoint cell);
// 522: an own unit uses the item on the target; reply wait 1500 ms.
bool SendUseItem(int64_t unitId, int64_t itemId, int64_t targetId);
// 523: an own unit's bonus 0 or 1; reply wait 1500 ms.
bool SendUseBonus(int64_t unitId, int32_t bonusIndex);
// 524: an own unit plants the trap; reply wait 1500 ms.
bool SendPlantTrap(int64_t unitId, int64_t trapId);
// 526: marks the cell on the map, only in a running battle; counts the mark and keeps the switch flag.
bool SendMapMark(CellPoint cell);
// 527: the clan bonus of the kind by the unit on the target and cell; reply wait 1500 ms.
bool SendUseClanBonus(uint8_t kind, int64_t unitId, int64_t targetId, CellPoint cell);

}  // namespace qlx
