#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class CommandHandlers;
class DataGram;

// Adds the handlers of the battle item commands to the table.
void RegisterBattleItemCommands(CommandHandlers& table);

// The battle commands about units, their items and the map. Each answers whether it applied the command; one
// that needs a running battle reads nothing without it.

// 506: int64 unit, the equipment summary; read in full before the battle is asked for.
bool HandleUnitOutfit(const IntrusivePtr<DataGram>& message);
// 507: int64 unit, int8 move points, int8 common points, int8 hint state.
bool HandleUnitActionPoints(const IntrusivePtr<DataGram>& message);
// 508: int64 unit, the unit state record, uint32, int8, int8.
bool HandleUnitDamage(const IntrusivePtr<DataGram>& message);
// 510: the shot record.
bool HandleShot(const IntrusivePtr<DataGram>& message);
// 511: int16 n, n map object records.
bool HandleMapObjects(const IntrusivePtr<DataGram>& message);
// 517: int64 unit, int64 owner unit, the container; opens or rebinds the exchange screen.
bool HandleContainerOpened(const IntrusivePtr<DataGram>& message);
// 518, also without a battle: int64 own unit, its three slot ids, its new container.
bool InventoryUpdate(const IntrusivePtr<DataGram>& message);
// 519: int64 unit.
bool HandleWeaponSwitched(const IntrusivePtr<DataGram>& message);
// 521: int64 unit, uint16 optic prototype, target cell.
bool HandleOpticView(const IntrusivePtr<DataGram>& message);
// 522: int64 unit, int64 item.
bool HandleItemUsed(const IntrusivePtr<DataGram>& message);
// 523: int8 group, int8 kind; only (1, 5) goes on: int64 player, origin cell, int16 size, int16 n, n cells.
bool HandleMapHighlights(const IntrusivePtr<DataGram>& message);
// 524: int64 player, int16 team, uint16 trap prototype, int64 trap, int16 value.
bool HandleTrapPlaced(const IntrusivePtr<DataGram>& message);

}  // namespace qlx
