#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/GameTurnManager.h"

namespace qlx {

// What the battle object knows of the signed-in player's side, handed by value to the rules that
// depend on it.
struct BattleSide {
  int8_t team = 0;
  // The player's own entry has status 3 (a spectator).
  bool spectator = false;
  // Every team has one player.
  bool singlePlayerTeams = false;
  IntrusivePtr<GameTurnManager> turns;
  int16_t level = 1;
};

}  // namespace qlx
