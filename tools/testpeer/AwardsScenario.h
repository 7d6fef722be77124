#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx {
class ClanData;
}  // namespace qlx

namespace qlx::testpeer {

// The lobby of "Alpha1" (level 3, leader of clan 45) holding award 2 at level 1 and award 7 at level 3. The
// cue "levelup" ("/testpeer levelup") pushes the player data (105) again with level 6. After the lobby's
// pushes the game server sends the clan scenario's clan names (119), own relations (121) and members' list
// (210); "/claninfo 45" is answered by the clan's information (123) with four medals: 101 (order 0), 121
// (order 1), 901 (order 3) and 601 unplaced; any other clan is a failure. The arrangement (130) is checked:
// clan 45, then a medal list taken whole.
class AwardsScenario : public LobbyScenario {
 public:
  static constexpr char kLevelUpCue[] = "levelup";
  static constexpr int16_t kFirstLevel = 3;
  static constexpr int16_t kRaisedLevel = 6;
  static constexpr int16_t kClanId = 45;

  explicit AwardsScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~AwardsScenario() override;

  // The lobby knobs of the own player at that level: clan 45 as leader, awards 2 and 7.
  static LobbyKnobs AwardKnobs(int16_t level);
  // The own clan of the clan scenario with the medals' orders 0, 1, 3 and unplaced.
  static IntrusivePtr<ClanData> AwardsClan(int64_t now);
  static Bytes AwardsClanInfoBody(int64_t now);

 private:
  void OnAwardsChat(PeerExchange& exchange);
  void OnArrange(PeerExchange& exchange);
};

}  // namespace qlx::testpeer
