#pragma once

#include <cstdint>

#include "tools/testpeer/FrameBuilder.h"

namespace qlx::testpeer {

struct Roster;

// The knob "danger": the first player fields two more units, the second (7702 "Birch") where the map puts
// it and the third (7703 "Cedar") at (0, 5), inside a depth-2 band of the border; the turns that answer an
// end of turn carry the band's depth, and the second player quits a while after the first player's turn is
// back.
inline constexpr int16_t kDangerDepth = 2;
inline constexpr int64_t kDangerQuitDelayMs = 1000;

// Adds the two units to the first player, once.
void AddDangerUnits(Roster& roster);
// The quit (501) of the player.
Bytes PlayerQuitBody(int64_t playerId);

}  // namespace qlx::testpeer
