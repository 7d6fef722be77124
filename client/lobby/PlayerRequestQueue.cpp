/*
 * Holds other players' requests until they are answered or expire. Add puts each request at the
 * end of the list that fits its kind, so PeekNext can take the first one allowed from the front.
 * Answer removes a request, may start the trade hold and sends the reply. Sweep and hold both
 * compare against the system timer.
 */
#include "client/lobby/PlayerRequestQueue.h"

#include <algorithm>
#include <memory>

#include "client/net/requests/AccountRequests.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "game/model/PlayerRequest.h"

namespace qlx {

namespace {

int64_t RequestQueueNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

}  // namespace

PlayerRequestQueue& PlayerRequestQueue::Instance() { return Singleton<PlayerRequestQueue>::Instance(); }

void PlayerRequestQueue::ResetForTest() {
  Singleton<PlayerRequestQueue>::InstallForTest(std::make_unique<PlayerRequestQueue>());
}

bool PlayerRequestQueue::Add(const IntrusivePtr<PlayerRequest>& request) {
  if (!request) return false;
  if (request->senderNick.empty()) {
    LogLine(LogLevel::Warning) << "PlayerRequestQueue::Add: request " << request->id << " without a nick";
    return false;
  }
  if (request->lifetime < 0) {
    LogLine(LogLevel::Warning) << "PlayerRequestQueue::Add: request " << request->id << " with lifetime "
                               << request->lifetime;
    return false;
  }
  // With A and trade T listed, a new non-trade B gives B, A, T.
  if (request->kind == static_cast<uint32_t>(kKindTrade)) {
    requests_.push_back(request);
  } else {
    requests_.insert(requests_.begin(), request);
  }
  return true;
}

bool PlayerRequestQueue::HasRequests() {
  RemoveExpired();
  return !requests_.empty();
}

bool PlayerRequestQueue::RemoveExpired() {
  const int64_t now = RequestQueueNow();
  // After a sweep at 5000 the next can run at 6000; calls in between return false even if
  // something has expired.
  if (lastSweep_ + kSweepGapMs > now) return false;
  lastSweep_ = now;
  const size_t before = requests_.size();
  std::erase_if(requests_, [](const IntrusivePtr<PlayerRequest>& request) { return request->IsExpired(); });
  return requests_.size() < before;
}

IntrusivePtr<PlayerRequest> PlayerRequestQueue::PeekNext() const {
  // The comparison is strict: a trade accepted at 20000 holds the others back up to and including
  // 30000.
  const bool tradeAllowed = RequestQueueNow() > tradeHold_ + kTradeHoldMs;
  for (const IntrusivePtr<PlayerRequest>& request : requests_) {
    if (request->kind != static_cast<uint32_t>(kKindTrade) || tradeAllowed) return request;
  }
  return nullptr;
}

IntrusivePtr<PlayerRequest> PlayerRequestQueue::Find(int32_t id) const {
  const auto found =
      std::find_if(requests_.begin(), requests_.end(),
                   [id](const IntrusivePtr<PlayerRequest>& request) { return request->id == id; });
  return found != requests_.end() ? *found : nullptr;
}

bool PlayerRequestQueue::Answer(int32_t id, int32_t answer) {
  // This reference keeps the request alive after it is erased, as its kind is still read below.
  const IntrusivePtr<PlayerRequest> request = Find(id);
  if (!request) return false;
  std::erase(requests_, request);
  if (request->kind == static_cast<uint32_t>(kKindTrade) && answer == kAnswerAccepted)
    tradeHold_ = RequestQueueNow();
  // The request is already unlisted here, so a failed send does not bring it back.
  return SendRequestAnswer(id, answer);
}

}  // namespace qlx
