#pragma once

#include <cstdint>

#include "engine/core/base/Singleton.h"

namespace qlx {

// What the battle's frame remembers across runs and battles: the last bird and end-of-turn checks (game
// timer ms) and the last countdown the leave offer showed (s).
struct BattleUpdateMemory {
  static BattleUpdateMemory& Instance() { return Singleton<BattleUpdateMemory>::Instance(); }

  int64_t lastBirdCheck = 0;
  int64_t lastEndTurnCheck = 0;
  int32_t lastCountdown = 0;
};

}  // namespace qlx
