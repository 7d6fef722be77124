#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "client/items/storage/GambleRules.h"

namespace qlx {

// One run of the slot machine on game-timer milliseconds: started, answered (the outcome and the reel
// stops known, the end pulled to 4000 ms after the start), stepped frame by frame, then finished.
class GambleTimeline {
 public:
  // Deadline now + 120000, no stops, no outcome.
  void Start(int64_t now);
  // The server's answer: keeps the outcome of the rank change, pulls the deadline in and draws the stops.
  // False, changing nothing, when idle or already answered.
  bool Answer(int32_t newRank, int32_t oldRank, const std::function<uint32_t()>& draw);
  // One frame: the reels at these offsets turn by `step` pixels; the deadline follows the last stop.
  ReelStep Step(const std::array<int32_t, 3>& offsets, int64_t step, int64_t now);
  // The final step: the kept outcome, or without an answer the one of the ranks; a "same" on three
  // equal stops gets random stops. Back to idle.
  int32_t Finish(int32_t newRank, int32_t oldRank, const std::function<uint32_t()>& draw);

  bool IsRunning() const { return deadline_ != 0; }
  // Running and the deadline passed.
  bool IsDue(int64_t now) const { return deadline_ != 0 && now > deadline_; }
  int64_t GetStart() const { return start_; }
  int64_t GetDeadline() const { return deadline_; }
  const ReelState& GetReels() const { return reels_; }
  // -1 until the answer came.
  int32_t GetOutcome() const { return outcome_; }

 private:
  int64_t start_ = 0;
  int64_t deadline_ = 0;
  int32_t outcome_ = -1;
  ReelState reels_;
};

}  // namespace qlx
