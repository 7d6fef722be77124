/*
 * Drives one slot machine run by keeping its deadline, outcome and reel state between frames.
 * Start opens the run, Answer fixes outcome and stops, Step passes the reels through StepReels,
 * and Finish returns the outcome and goes idle. A deadline of 0 means idle and an outcome of -1
 * means unanswered.
 */
#include "client/items/storage/GambleTimeline.h"

namespace qlx {

void GambleTimeline::Start(int64_t now) {
  start_ = now;
  deadline_ = now + kGambleSpinTimeout;
  outcome_ = -1;
  reels_.stops = {kReelNoStop, kReelNoStop, kReelNoStop};
  reels_.stopped = {};
}

bool GambleTimeline::Answer(int32_t newRank, int32_t oldRank, const std::function<uint32_t()>& draw) {
  if (deadline_ == 0 || outcome_ >= 0) return false;
  outcome_ = GambleOutcome(newRank, oldRank);
  // Takes off 116000 ms: a run started at 10000 had its deadline at 130000 and now ends at 14000.
  // An answer later than 4000 ms after the start leaves the run already due.
  deadline_ -= kGambleSpinTimeout - kGambleAnsweredRun;
  const std::array<int32_t, 3> symbols = GambleReelSymbols(outcome_, draw);
  for (size_t i = 0; i < 3; ++i) reels_.stops[i] = ReelSymbolOffset(symbols[i]);
  return true;
}

ReelStep GambleTimeline::Step(const std::array<int32_t, 3>& offsets, int64_t step, int64_t now) {
  // The caller's offsets replace the stored ones, while stops and stopped marks carry over from
  // the previous step.
  reels_.offsets = offsets;
  const ReelStep result = StepReels(reels_, step, now, deadline_);
  reels_ = result.reels;
  deadline_ = result.deadline;
  return result;
}

int32_t GambleTimeline::Finish(int32_t newRank, int32_t oldRank, const std::function<uint32_t()>& draw) {
  const int32_t outcome = outcome_ >= 0 ? outcome_ : GambleOutcome(newRank, oldRank);
  std::array<int32_t, 3>& stops = reels_.stops;
  // Reached only without an answer, when all stops are still kReelNoStop and thus equal; the stops
  // Answer draws for this outcome differ between neighbours.
  if (outcome == kGambleSame && stops[0] == stops[1] && stops[1] == stops[2]) {
    for (int32_t& stop : stops)
      stop = ReelSymbolOffset(static_cast<int32_t>(draw() % static_cast<uint32_t>(kReelSymbolCount)));
  }
  reels_.offsets = stops;
  deadline_ = 0;
  outcome_ = -1;
  return outcome;
}

}  // namespace qlx
