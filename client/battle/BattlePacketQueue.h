#pragma once

#include <cstdint>
#include <deque>

#include "client/net/CommandHandlers.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class DataGram;

// The battle's queued packets, oldest first, and the moment before which none is applied. One packet is
// taken per call and handed to the handler its command id routes to.
class BattlePacketQueue {
 public:
  // The handler of a queued command id; null for the ids the battle drops.
  using RouteFinder = CommandHandler (*)(int16_t id);

  BattlePacketQueue();

  void Push(const IntrusivePtr<DataGram>& packet);
  // Id 0: any packet; else a packet of that command id.
  bool Has(int16_t id) const;
  void Clear();
  size_t Size() const { return packets_.size(); }

  // Applies the front packet once the hold has passed (a hold equal to now has passed): false on an empty
  // queue, a held one or a packet without a body (taken off with a warning; a game end without one resumes
  // the game client's dispatching); true for a dropped id; else the handler's answer.
  bool ProcessNext(int64_t gameNow);

  // Game-timer ms before which no packet is applied.
  int64_t GetHoldUntil() const { return holdUntil_; }
  void SetHoldUntil(int64_t time) { holdUntil_ = time; }

  // Tests: a recording route table in place of the battle commands' (null: back to it).
  void SetRouteFinderForTest(RouteFinder finder);

 private:
  std::deque<IntrusivePtr<DataGram>> packets_;
  int64_t holdUntil_ = 0;
  RouteFinder routeFinder_;
};

}  // namespace qlx
