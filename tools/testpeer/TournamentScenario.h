#pragma once

#include <cstdint>

#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx {
class Tournament;
}  // namespace qlx

namespace qlx::testpeer {

// The lobby of a tournament moderator: "Alpha1" carries flag 0x80. Once the lobby is up the game server
// announces a running tournament (207, show 0) with eight competitors "Alpha1", "Bravo2", "Carol3", "Dave4",
// "Erin5", "Frank6", "Gus7" and "Hal8", round hours 24, starting today 00:00 local, no places: round 0
// decided (codes 4/1) Alpha1–Hal8, Dave4–Gus7, Carol3–Frank6, Erin5–Bravo2; round 1 open Alpha1–Dave4 in slot
// 2 and Carol3–Erin5 without a slot. The chat line "/tournament" is answered by the same record with show 1;
// "/tournament 4 0 4 1" by one with both round-1 matches decided (4/1 and 4/2). Other "/tournament" lines
// and "/whois" lines are only recorded.
class TournamentScenario : public LobbyScenario {
 public:
  static constexpr uint16_t kModeratorFlag = 0x80;
  static constexpr int64_t kDay = 864'000'000'000;

  explicit TournamentScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~TournamentScenario() override;

  // The record as announced; with decided, both round-1 matches carry results.
  static Tournament Record(int64_t serverTime, bool decided);
  static Bytes TournamentBody(int64_t serverTime, uint8_t show, bool decided);

 private:
  void OnTournamentChat(PeerExchange& exchange);

  bool decided_ = false;
};

}  // namespace qlx::testpeer
