#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// What the battle screen remembers from pass to pass and across battles: the input pass's previous
// cursor cell, pointer, buttons, Ctrl, key latches and throttled unit refresh, and the countdown's last
// second shown.
struct GameScreenMemory {
  // The watched keys, in latch order.
  enum Latch : size_t { kTab, kReturn, kE, kGrave, kI, kQ, k1, k2, k3, kA, kF, kEscape, kLatchCount };

  CellPoint lastCell{-1, -1};
  Vector2f lastPointer{1000.0f, 1000.0f};
  bool left = false;
  bool right = false;
  bool middle = false;
  bool ctrl = false;
  std::array<bool, kLatchCount> latches{};
  // System timer ms.
  int64_t lastUnitRefresh = 0;
  int32_t lastCountdown = 0;
};

}  // namespace qlx
