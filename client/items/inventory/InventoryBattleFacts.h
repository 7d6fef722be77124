#pragma once

#include <cstdint>

#include "client/items/inventory/InventoryEditRules.h"

namespace qlx {

class BattlePort;

// The editability facts of a team unit as the battle knows them; exchangeUnitId is the unit whose
// backpack the open item exchange shows (0 for none).
InventoryUnitFacts ReadInventoryUnitFacts(BattlePort& battle, int64_t unitId, int64_t ownerId,
                                          int64_t exchangeUnitId);

}  // namespace qlx
