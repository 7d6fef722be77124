#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx {
class ClanData;
class ClanDiplomacyTagBlock;
class PlayerTagBlock;
}  // namespace qlx

namespace qlx::testpeer {

// The lobby of a clan leader: "Alpha1" leads clan 45. After the lobby's pushes the game server sends the
// clan names (119: 45 "Own", 46 "Rival", 47 "Friend", 48 "Other"), the own clan's relations (121) and the
// clan members' list (210), which shows the lobby's clan tab. A
// chat line "/claninfo <id>" is answered by the clan's information (123) for clans 45, 46 and 47; any other
// id is a failure. The own clan is a record the clan commands change before the next "/claninfo":
// "/clanpermission 45 <nick> <role>", "/clanjoin 0 <nick>" (leaves), "/clanjoin 45 <nick>" (joins) and
// "/clanslogan 45 "<text>"". "/clandiplomacy <clan> <state>" changes the own relations and is answered
// by a 121 of kind 1 with that clan and state. A command that names an unknown clan, member or state is a
// failure.
class ClanScenario : public LobbyScenario {
 public:
  static constexpr int16_t kOwnClan = 45;
  static constexpr int16_t kRivalClan = 46;
  static constexpr int16_t kFriendClan = 47;
  static constexpr int16_t kOtherClan = 48;
  static constexpr char kClanInfoPrefix[] = "/claninfo ";
  // One day in file-time units.
  static constexpr int64_t kDay = 864'000'000'000;

  explicit ClanScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~ClanScenario() override;

  // The records, dated from the server's clock now. The own clan: leader 77, slogan "Steady as the
  // hills", perk 1, features 1 and 3 at level 1 and 3, feature 19 at 0 of 2, medals 101 (order 0), 121
  // (order 1, two days old), 601 (unplaced) and 901 (order 5), the others 30 days old.
  static IntrusivePtr<ClanData> OwnClan(int64_t now);
  // Seven online members seen now ("Alpha1" the leader, "Bravo2" role 0, ...) and "Hotel8", an invisible
  // moderator of level 2, each with an outfit. The leader's tag carries `leaderFlags` besides.
  static IntrusivePtr<PlayerTagBlock> OwnMembers(int64_t now, uint16_t leaderFlags = 0);
  // Clan 46 at war (state 2) since eight days, clan 47 in state 1.
  static IntrusivePtr<ClanDiplomacyTagBlock> OwnDiplomacy(int64_t now);
  // Clan 46: four members all offline and last seen eleven days ago.
  static IntrusivePtr<ClanData> RivalClan(int64_t now);
  static IntrusivePtr<PlayerTagBlock> RivalMembers(int64_t now);
  // Clan 47 "Friend": its leader "Erin5" online and seen today; relations 45 in state 1, 48 in state 2.
  static IntrusivePtr<ClanData> FriendClan(int64_t now);
  static IntrusivePtr<PlayerTagBlock> FriendMembers(int64_t now);
  static IntrusivePtr<ClanDiplomacyTagBlock> FriendDiplomacy();
  // A 121 of kind 1: one relation of the own clan; states 2 and 4 carry the time.
  static Bytes OneDiplomacyBody(int16_t clanId, int8_t state, int64_t time);

  // The signed-in leader is an administrator too (flag 0x80 in 105 and in the member list).
  void MakeLeaderAdministrator();

  static Bytes ClanTagsBody();
  // The clan members' list of the lobby (210 of kind 3): the seven members the leader sees online.
  static Bytes ClanListBody();
  static Bytes OwnDiplomacyBody(int64_t now);
  static Bytes ClanInfoBody(const ClanData& clan, const PlayerTagBlock& members,
                            const ClanDiplomacyTagBlock& diplomacy);
  // The 123 of the clan as first sent, or empty for a clan the scenario does not know.
  static Bytes ClanInfoBodyOf(int16_t clanId, int64_t now);

 private:
  void OnClanChat(PeerExchange& exchange);
  // The clan commands; false when the line is none of them.
  bool OnClanCommand(PeerExchange& exchange, const std::string& line);
  // The own clan's records, made at the first use from the server's clock.
  void EnsureOwnRecords();

  uint16_t leaderFlags_ = 0;
  IntrusivePtr<ClanData> ownClan_;
  IntrusivePtr<PlayerTagBlock> ownMembers_;
  IntrusivePtr<ClanDiplomacyTagBlock> ownDiplomacy_;
};

}  // namespace qlx::testpeer
