#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx {
class ClanData;
class ClanDiplomacyTagBlock;
}  // namespace qlx

namespace qlx::testpeer {

class PeerExchange;

// The lobby of a clan leader at level 25 with the clan, tournament and outpost pages filled: "Alpha1" leads
// clan 45 (role 7), has 30000 + 20000 coins, clan power 1 once and a tournament ticket, on an activated
// account; the server's clock stands at 09:50:00, ten minutes before outpost 5's battle. After the lobby's
// pushes: area 5 held three times by clan 46 (205), the own clan with one bought place and a feature with
// room at level 1 (117), the clan names 45 "Own", 46 "Rival", 47 "Friend" (119), 46 and 47 allied (121),
// the clan list "Alpha1", "Frank6" (210) and an open tournament in area 1 for levels 20 to 30 that asks
// for a ticket, with 12 registered (207). The cue "area 5" moves the player there (201) and sends the
// outpost's state (208): held three times by 46, clans 45 and 47 registered, "Alpha1" helping side 1.
// "/claninfo <id>" is answered by the clan's information (123).
class ClanOutpostScenario : public LobbyScenario {
 public:
  static constexpr int16_t kOwnClan = 45;
  static constexpr int16_t kRivalClan = 46;
  static constexpr int16_t kFriendClan = 47;
  static constexpr int16_t kOutpostArea = 5;
  static constexpr int64_t kServerNow = 134418018000000000;  // 15/12/2026 09:50:00

  explicit ClanOutpostScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~ClanOutpostScenario() override;

  static Bytes AreaStatesBody();
  static Bytes ClanDataBody();
  static Bytes ClanTagsBody();
  static Bytes DiplomacyBody();
  static Bytes ClanListBody();
  static Bytes TournamentBody();
  static Bytes OutpostBody();
  // 123 for "/claninfo <id>": the own clan as 117 gives it with the clan list's two members and the
  // diplomacy of 121; "Rival" (46) and "Friend" (47) without members. Empty for another clan.
  static Bytes ClanInfoBody(int16_t clanId);

 private:
  static IntrusivePtr<ClanData> OutpostClan(int16_t clanId);
  static IntrusivePtr<ClanDiplomacyTagBlock> OwnDiplomacy();
  // A chat line: the cues, and "/claninfo <id>" answered by 123 (another clan: "204.claninfo: no clan <id>").
  void OnOutpostChat(PeerExchange& exchange);
};

}  // namespace qlx::testpeer
