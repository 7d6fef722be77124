#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/testpeer/BattleScenario.h"

namespace qlx::testpeer {

// The whole game in one run (tools/run.sh, or by hand). "Alpha1" is at level 8 on an activated account; the
// lobby lists game 7001 of "Bravo2" (level 5): joining it opens its room as a guest and being ready starts
// the battle; a created game makes the own player the host, whose start starts it, also after a change of
// its settings (the room knob). The player's experience is the one its level starts at. The battle
// has the moves knob (routes taken) and the shots knob: the own unit 7701 walks and shoots at "Bravo2"'s unit
// 8801; a turn lasts kLongTurnMs. The end of the turn hands the turn to "Bravo2", and kTurnGapMs later the
// result and the lobby with its game list come (the lastTurn knob). The shop opens as ShopScenario's; a
// purchase (113) is answered by the player data (105) with every item bought so far in the storage, one item
// of full durability for each piece while there is room (ids from kFirstBoughtId). The arrangement (209) gets
// no answer.
class PlayScenario : public BattleScenario {
 public:
  static constexpr char kOpponentNick[] = "Bravo2";  // the listed game's creator
  static constexpr int64_t kTurnGapMs = 3000;        // how long the other player's turn lasts
  static constexpr int32_t kLongTurnMs = 600000;     // time enough to learn the battle screen
  static constexpr int64_t kFirstBoughtId = 9601;

  explicit PlayScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~PlayScenario() override;

 private:
  void OnPurchase(PeerExchange& exchange);

  std::vector<std::pair<uint16_t, uint16_t>> bought_;  // (prototype, pieces), in the order bought
};

}  // namespace qlx::testpeer
