#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class PlayerTag;

// The signed-in player's standing in the tournament.
struct TournamentStanding {
  static constexpr int8_t kStateJoined = 3;

  TournamentStanding();

  // int8 state, int8 round; for state 3 also uint8 timeMask, int64 battleTime and a new opponent tag in
  // the brief form. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  int8_t state = 0;  // 0 none, 1 no line, 2 left, 3 and above joined
  int8_t round = 0;
  uint8_t timeMask = 0;  // the chosen battle slots, bits 0..4
  int64_t battleTime = 0;
  IntrusivePtr<PlayerTag> opponent;
};

}  // namespace qlx
