#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class PlayerRequest;

// The other players' requests that wait for the player's answer. Trade invitations queue in arrival order
// behind the others, which are offered newest first; a trade is offered again only some time after the
// player accepted one. Reset with the singletons.
class PlayerRequestQueue {
 public:
  static constexpr int32_t kKindTrade = 2;
  static constexpr int32_t kKindMoney = 4;
  static constexpr int32_t kKindCount = 7;
  static constexpr int32_t kAnswerCancelled = 0;
  static constexpr int32_t kAnswerDeclined = 1;
  static constexpr int32_t kAnswerAccepted = 2;
  static constexpr int64_t kSweepGapMs = 1000;
  static constexpr int64_t kTradeHoldMs = 10000;

  static PlayerRequestQueue& Instance();
  // Tests: an empty queue with no trade hold and no sweep yet.
  static void ResetForTest();

  // False, with a log line, for a request without a nick or with a negative lifetime (never shown).
  bool Add(const IntrusivePtr<PlayerRequest>& request);
  // Sweeps, then answers whether any request waits.
  bool HasRequests();
  // Drops the expired requests without an answer, at most once per sweep gap; true when any went.
  bool RemoveExpired();
  // The request to offer now, or null; it stays listed.
  IntrusivePtr<PlayerRequest> PeekNext() const;
  IntrusivePtr<PlayerRequest> Find(int32_t id) const;
  // Unlists the request and sends the answer (211); false, sending nothing, when the id is not listed.
  bool Answer(int32_t id, int32_t answer);

  const std::vector<IntrusivePtr<PlayerRequest>>& GetRequests() const { return requests_; }

 private:
  // The system timer's time of the last accepted trade invitation.
  int64_t tradeHold_ = 0;
  int64_t lastSweep_ = 0;
  std::vector<IntrusivePtr<PlayerRequest>> requests_;
};

}  // namespace qlx
