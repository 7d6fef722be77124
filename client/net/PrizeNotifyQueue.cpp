/*
 * Keeps prizes in order of arrival: Push appends at the back, while Pop and Front take the oldest
 * from the front. Since Push drops null, a null result can only mean an empty queue.
 */
#include "client/net/PrizeNotifyQueue.h"

#include "engine/core/base/Singleton.h"

namespace qlx {

PrizeNotifyQueue& PrizeNotifyQueue::Instance() { return Singleton<PrizeNotifyQueue>::Instance(); }

void PrizeNotifyQueue::Push(const IntrusivePtr<PrizeNotify>& prize) {
  if (prize) prizes_.push_back(prize);
}

IntrusivePtr<PrizeNotify> PrizeNotifyQueue::Pop() {
  if (prizes_.empty()) return {};
  IntrusivePtr<PrizeNotify> prize = prizes_.front();
  prizes_.pop_front();
  return prize;
}

IntrusivePtr<PrizeNotify> PrizeNotifyQueue::Front() const {
  return prizes_.empty() ? IntrusivePtr<PrizeNotify>() : prizes_.front();
}

}  // namespace qlx
