#pragma once

#include <cstdint>

#include "client/net/CommandHandlers.h"

namespace qlx {

// The handler of a battle command taken from the battle's packet queue; null for the commands the battle
// drops (500, 505, 509, 514-516, 520, 528 and every id outside 501-527).
CommandHandler FindBattleRoute(int16_t id);

}  // namespace qlx
