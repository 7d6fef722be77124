#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::testpeer {

// The lobby of player 77 with a trade partner "Bravo2" (player 78). An invitation (301) of "Bravo2" is
// answered by the start (302), the own storage for the trade (303: owner 77, capacity 50, items 70001 to
// 70006) and the partner's proposal (310: free places 10, items 90001 and 90002 of owner 78). An offer to
// close (307) is answered by the exchange (308) and the storage after it (the own offer gone, 90001 and
// 90002 added); a refusal (309) by 309; leaving (305) by the location's player list (201). Cues:
// "trade-ask" (a proposal of 90003 alone, then 307), "trade-again" (the first proposal once more, which
// starts the deal's delay again) and "trade-forged" (a proposal under the tag
// "Mallory9", then one that offers the own item 70002). The items are the sample medkit: the bodies need
// the item prototypes.
class TradeScenario : public LobbyScenario {
 public:
  static constexpr char kPartnerNick[] = "Bravo2";
  static constexpr int64_t kPartnerId = 78;
  static constexpr int16_t kCapacity = 50;
  static constexpr int16_t kPartnerFree = 10;

  explicit TradeScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~TradeScenario() override;

  static Bytes StorageBody(const std::vector<int64_t>& ids);
  static Bytes ProposalBody(const std::string& nick, const std::vector<int64_t>& ids);

 private:
  void OnInvite(PeerExchange& exchange);
  void OnDeal(PeerExchange& exchange);
  void OnPut(PeerExchange& exchange);
  void OnOffer(PeerExchange& exchange);

  std::vector<int64_t> storage_;
  std::vector<int64_t> offer_;
};

}  // namespace qlx::testpeer
