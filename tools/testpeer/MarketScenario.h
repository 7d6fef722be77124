#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::testpeer {

// The lobby of a level-12 player of a market account whose storage holds a modified rifle (9102), a market
// ticket (9101) and two plain items. The first "/market show …" chat line is answered by a search result
// (128, form 0): found 3 (2 more), a fixed-price rifle 9301 at 300, an auction 9302 at 500 without a bid and
// an auction 9303 at 500 with a bid of 700. The cue "market" (a "/testpeer market" line, Cue(), or the first
// "/market put …" line) pushes once the own listings (126: the item that line put up, at its price and kind;
// after another cue the rifle 9102 at 150) and the buyer listings
// (127: the rifle 9401 won for 400 and paid in full). Every chat line is recorded; other lines get no
// answer.
class MarketScenario : public LobbyScenario {
 public:
  static constexpr int64_t kFixedLot = 9301;
  static constexpr int64_t kAuctionLot = 9302;
  static constexpr int64_t kBidLot = 9303;
  static constexpr int64_t kSoldItem = 9102;
  static constexpr int32_t kSoldPrice = 150;
  static constexpr int64_t kTicketItem = 9101;
  static constexpr int64_t kWonLot = 9401;
  static constexpr int32_t kFound = 3;
  static constexpr int32_t kFoundExtra = 2;

  // What a "/market put" line put up.
  struct PutUp {
    int64_t item = kSoldItem;
    int32_t price = kSoldPrice;
    uint8_t auction = 0;
  };

  explicit MarketScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~MarketScenario() override;

  // The 126 and 127 go out with the answer to the client's next chat line, once.
  void Cue();
  // The chat lines received, in order.
  std::vector<std::u16string> ChatLines() const;

  // Needs the item prototypes.
  static Bytes SearchResultBody();
  // One listing of the item at the price, sold at a fixed price (auction 0) or auctioned (1).
  static Bytes OwnListingsBody(int64_t item = kSoldItem, int32_t price = kSoldPrice, uint8_t auction = 0);
  static Bytes BuyerListingsBody(int64_t serverNow);

 private:
  void OnMarketChat(PeerExchange& exchange);
  void PushListings(PeerExchange& exchange);

  std::vector<std::u16string> lines_;
  bool shown_ = false;
  bool cued_ = false;
  bool listingsSent_ = false;
  PutUp putUp_;
};

}  // namespace qlx::testpeer
