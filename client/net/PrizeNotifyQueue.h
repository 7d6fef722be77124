#pragma once

#include <cstddef>
#include <deque>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PrizeNotify.h"

namespace qlx {

// The prizes the server announced, oldest first; the lobby and the reward popup take them in turn.
// Reset with the singletons.
class PrizeNotifyQueue {
 public:
  static PrizeNotifyQueue& Instance();

  // Null prizes are not kept.
  void Push(const IntrusivePtr<PrizeNotify>& prize);
  // The oldest prize, removed; null when none waits.
  IntrusivePtr<PrizeNotify> Pop();
  // The oldest prize, kept; null when none waits.
  IntrusivePtr<PrizeNotify> Front() const;
  bool Empty() const { return prizes_.empty(); }
  size_t Size() const { return prizes_.size(); }
  void Clear() { prizes_.clear(); }

 private:
  std::deque<IntrusivePtr<PrizeNotify>> prizes_;
};

}  // namespace qlx
