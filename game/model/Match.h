#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// One match of a tournament round between two competitors, by their index in the tournament.
class Match : public Counted {
 public:
  Match() = default;
  Match(const Match& other) = default;
  Match& operator=(const Match& other) = default;
  ~Match() override;

  // uint8 winner, then per side int16 competitor and int8 score (7 bytes). False (this unchanged) on a
  // truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  bool HasBothCompetitors() const { return competitors[0] >= 0 && competitors[1] >= 0; }

  std::array<int16_t, 2> competitors{-1, -1};  // -1: empty
  std::array<int8_t, 2> scores{};
  uint8_t winner = 0;  // 0: none yet; 1..5 also the round's battle slot
};

// Either side has a score.
bool MatchIsDecided(const Match& match);
// The winner is 1..5.
bool MatchHasWinner(const Match& match);

}  // namespace qlx
