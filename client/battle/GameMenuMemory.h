#pragma once

#include <cstdint>

#include "engine/core/base/Singleton.h"

namespace qlx {

// Kept across battle menus and battles: the system time (ms) of the last click on the abort switch, 0 for
// never.
struct GameMenuMemory {
  static GameMenuMemory& Instance() { return Singleton<GameMenuMemory>::Instance(); }

  int64_t lastAbortVoteTime = 0;
};

}  // namespace qlx
