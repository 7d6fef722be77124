#pragma once

#include <cstdint>

#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::testpeer {

// The lobby with the popups it opens on its own: the own player may edit the tournament (flag 0x80); once
// the lobby is up the game server sends two prizes (114: a first-place prize of 5000, then award 3 at level
// 2) and then an open tournament the player takes part in without chosen times (207), back to back. Its
// clock runs 30 s behind the machine's: the tournament's times reach the client as they were sent, 30 s
// later give or take the moments the sign-in took.
class LobbyPopupsScenario : public LobbyScenario {
 public:
  static constexpr uint16_t kAdminFlag = 0x80;
  static constexpr int64_t kTournamentStart = 134419824000000000;  // 17/12/2026 12:00:00
  static constexpr int64_t kClockShift = -300'000'000;             // -30 s

  explicit LobbyPopupsScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~LobbyPopupsScenario() override;

  static Bytes MoneyPrizeBody();
  static Bytes AwardPrizeBody();
  static Bytes TournamentBody();
};

}  // namespace qlx::testpeer
