#pragma once

#include <cstdint>

#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/StorageScenario.h"

namespace qlx::testpeer {

// The storage lobby of a level-12 player with two preset places ("equipmemo" 2), money 20000 and a
// storage of the modified rifle 9207 (rank 3, modification 13), two gamble coins (prototype 202: 9401, 9402)
// and a medikit 9206; unit 0 carries the pistol 9101. The shop assortment (111) follows the lobby. A chat
// line
// "/gambleart <id> <mode>" for the rifle is answered by the rifle one rank higher (212), the money (108)
// and, for mode 1, a 212 that removes a coin. A purchase (113) is answered by the player data (105) with
// the sniper rifle bought.
class GambleScenario : public StorageScenario {
 public:
  static constexpr int64_t kArtRifle = 9207;
  static constexpr int64_t kFirstCoin = 9401;
  static constexpr int64_t kSecondCoin = 9402;
  static constexpr int32_t kGambleMoney = 20000;

  explicit GambleScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~GambleScenario() override;

  static constexpr int64_t kBoughtSniper = 9501;

  // The player data with the rifle raised by `raised` ranks, `coins` coins left and, once bought, the
  // sniper rifle 52001 (9501) in the storage. Needs the item prototypes.
  static Bytes GamblePlayerDataBody(int32_t raised, int32_t coins, int32_t money, bool bought);
  // 212: the rifle raised by `raised` ranks, re-read in place.
  static Bytes RaisedRifleBody(int32_t raised);
  // 212: the item removed.
  static Bytes RemovedItemBody(int64_t id);
  // 108: the money and the paid account flags.
  static Bytes GambleMoneyBody(int32_t money);
  // What a gamble by money takes off in 108: the cost the gamble page shows for the rifle raised by
  // `raised` ranks. Needs the item prototypes.
  static int32_t GamblePrice(int32_t raised);

 private:
  void OnGambleChat(PeerExchange& exchange);
  void OnPurchase(PeerExchange& exchange);

  int32_t raised_ = 0;
  int32_t coins_ = 2;
  int32_t money_ = kGambleMoney;
};

}  // namespace qlx::testpeer
