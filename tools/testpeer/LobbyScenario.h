#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/SignInScenario.h"

namespace qlx {
class GameContainer;
class Player;
class StatManager;
class Unit;
class UnitOutfit;
}  // namespace qlx

namespace qlx::testpeer {

// The sign-in servers that go on into the lobby. After an accepted reply 13 the game server pushes the
// account state (104); a new team (101) is checked and answered by the account state of the new player;
// the enter request (103) is answered by the player data (105), the location's player
// list (201), the area states (205), the game list (402) and a chat line (204). A chat request whose text
// starts with "/testpeer " is a cue: the word after it runs the step registered under that name. The unlock
// request (109) lifts a lock and is answered by 104; a confirmation (129) must be empty.
class LobbyScenario : public SignInScenario {
 public:
  static constexpr char kPlayerNick[] = "Alpha1";  // the only nick with a player
  static constexpr char kCuePrefix[] = "/testpeer ";
  static constexpr int64_t kGameId = 7001;
  static constexpr char16_t kGameName[] = u"duel";  // the listed open game's name
  static constexpr int64_t kStartedGameId = 7002;
  static constexpr int64_t kNewPlayerId = 79;     // the player a new team makes
  static constexpr int64_t kUnitRoundsId = 9010;  // the rounds of the knob unitRounds
  static constexpr int16_t kUnitRoundsCount = 30;

  struct LobbyKnobs {
    bool enterAtOnce = false;  // the lobby's pushes follow 104 without waiting for 103
    int16_t playerLevel = 3;
    int16_t area = 1;
    uint8_t accountFlags = 1;    // of the account record in 104
    bool accountLocked = false;  // flag bit 2 in 13 and 104, until request 109 lifts the lock
    bool confirmProbe = false;   // a 129 follows 104; the client's answer must have an empty body
    uint16_t exitOn = 0;         // this request is answered by a 106 alone (0: none)
    uint8_t exitStatus = 1;      // the status of that 106
    // The own player's record in 105 (ApplyPlayerKnobs).
    int16_t tutorialLevel = 1;  // counter "tutorial_level": 0 still in the tutorial
    int32_t gameMinutes = 120;  // statistic "stat_game_time_m"
    int16_t clanId = 0;
    int8_t clanRole = 0;
    uint16_t playerFlags = 0;
    // Statistic "stat_experience"; empty: the experience the player's level starts at.
    std::optional<int32_t> experience;
    // The lobby lists: 210 friends ("Bravo2" here, "Erin5" offline) and ignored ("Dave4") before 201,
    // "Dave4" in the location list and a full 402 of five games (LobbyGamesBody).
    bool games = false;
    // The own player's money of both kinds, abilities (kind, value) and a tournament ticket (item
    // prototype 101) in storage.
    int32_t money = 1500;
    int32_t money2 = 0;
    std::vector<std::pair<uint8_t, int16_t>> abilities;
    bool ticket = false;
    int16_t autobattleCredit = 0;  // counter "autobattle_credit"
    // The widest valid nick, kWidestNick (level 9), in the location list, and game 16 of it (levels 1 to
    // 50, kWidestNickGame) added to the game list after each 402.
    bool widestNick = false;
    // After "hello lobby": a line of "Bravo2" with a link wider than the chat log (kLongLink), a line of
    // kLongSender (40 characters: no player's nick, a server's) and kLongChatFillers lines "line 1"... of
    // "Carol3" (the link's line scrolls out of the lowest log; the whole text stays wider than it).
    bool longChatLines = false;
    // The rating tables after 201: the clan tags (119), the clan top (122) and the player top (124).
    bool ranks = false;
    // The clan tags (119) after 201 without the rating tables: a clan's player knows its clan's tag.
    bool clanTags = false;
    // The storage also holds a modified rifle (9102, modification 3) and a market ticket (9101, prototype
    // 102).
    bool marketItems = false;
    // The three units carry nothing (their weapons stay in the storage), so that no unit is overloaded.
    bool unarmedUnits = false;
    // The first unit's weapon 9001, in its weapon slot 1 and its backpack: the prototype (the rifle 50001)
    // and the durability.
    uint16_t weaponProto = 50001;
    int16_t weaponDurability = 150;
    // The first unit's backpack also holds kUnitRoundsCount rounds (id kUnitRoundsId, prototype 49000) for
    // its weapon.
    bool unitRounds = false;
    // The first unit is fit for its weapon: the skill the weapon asks for, the Endurance perk (so that the
    // rifle is no overload at level 3) and the weapon's rounds (as unitRounds).
    bool fitFirstUnit = false;
    // Award levels (award 0..17, level) of the own player in 105.
    std::vector<std::pair<uint8_t, uint8_t>> awardLevels;
    // Sets the skills and perks of the unit in that slot (0..2) before 105 writes it; empty: none.
    std::function<void(size_t slot, StatManager& stats)> unitStats;
    // Adds items to the backpack of the unit in that slot (0..2) before 105 writes it; empty: none.
    std::function<void(size_t slot, GameContainer& backpack)> unitItems;
    // Dresses the unit in that slot (0..2) before 105 writes it; empty: every unit wears the sample face
    // (DressSampleUnit).
    std::function<void(size_t slot, UnitOutfit& outfit)> unitOutfit;
    // Adds items to the storage before 105 writes it; empty: none.
    std::function<void(GameContainer& storage)> storageItems;
  };

  // One step of the scenario; answers and pushes go out on the exchange's connection in order.
  using Step = std::function<void(PeerExchange& exchange)>;

  explicit LobbyScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~LobbyScenario() override;

  using SignInScenario::SetKnobs;
  void SetKnobs(const LobbyKnobs& knobs);
  LobbyKnobs GetLobbyKnobs() const;

  // Registers the step a cue names; a later registration under the same name replaces it.
  void AddCue(const std::string& name, Step step);
  // Answers the game listener's request under the scenario's lock.
  void OnRequest(uint16_t id, PeerHandler handler);
  // Steps that run in order on the connection after the lobby's last push.
  void AddAfterLobby(Step step);

  // The fixture bodies, for tests and fuzz seeds.
  static Bytes AccountStateBody(const std::string& nick, const std::string& accountNick,
                                const LobbyKnobs& knobs);
  // Mask 0xFF: the player, the storage, the three units and their containers. Needs the item prototypes.
  static Bytes PlayerDataBody(const LobbyKnobs& knobs);
  // The own unit of the slot (0..2) as 105 writes it; null for another slot.
  static IntrusivePtr<Unit> FixtureUnit(size_t slot, const LobbyKnobs& knobs);
  // The knobs a lobby of this server starts with: the defaults with the first unit fit for its weapon.
  static LobbyKnobs FitSquadKnobs();
  // The figure outfit's body and red short hair, so that a face is drawn in every direction.
  static void DressSampleUnit(UnitOutfit& outfit);
  // The player knobs: tutorial counter, minutes played, clan, role and flag word.
  static void ApplyPlayerKnobs(Player& player, const LobbyKnobs& knobs);
  // withIgnored adds "Dave4" (the games knob); the own tag carries the clan knobs; withHistory adds the
  // area's two history lines, stamped at the server's clock (reply 13's) and a second after it, so that
  // they read before the lines said later.
  static Bytes PlayerListBody(int16_t area, int16_t playerLevel, bool withIgnored = false, int16_t clanId = 0,
                              int8_t clanRole = 0, bool withHistory = true, int64_t serverTime = kServerTime,
                              bool widestNick = false);
  // The location's player list (201) of the area with the knobs' players, with the area's history only the
  // first time the player enters that area: the client keeps an area's chat while it plays elsewhere (a
  // room, a battle, the shop) and adds every history line it is sent.
  Bytes AreaEntryBody(int16_t area);
  // Every area of the locations file, 3 players each, no owner.
  static Bytes AreaStatesBody();
  static Bytes GameListBody();
  // The five games of the games knob: 11 waiting by "Bravo2" with the fame, gamble and diplomacy signs
  // (0x0038), 12 waiting with flag bit 1 and 13 started by "Carol3", 14 started with the tournament sign
  // (0x0004) by "Bravo2", 15 waiting by "Dave4".
  static Bytes LobbyGamesBody();
  // A 210 of the kind with the tags (nick, location state).
  static Bytes PlayerListEntryBody(int8_t kind, const std::vector<std::pair<std::string, int32_t>>& tags);
  // A 402 change entry that adds game 16 of kWidestNick, levels 1 to 50, named "widest nick".
  static Bytes WidestNickGameBody();
  static constexpr const char* kWidestNick = "MMMMMMMMMMMMMM";
  static constexpr int64_t kWidestNickGame = 16;
  static constexpr int32_t kLongChatFillers = 10;
  static constexpr const char* kLongSender = "AServerNickOfFortyCharactersThatNoPlayer";
  static constexpr const char16_t* kLongLink =
      u"#{:www|http://example.invalid/a-very-long-address-that-a-player-may-paste-into-the-chat/"
      u"and-that-goes-on-past-the-right-edge-of-the-lobby-log-at-every-window-size-up-to-the-widest-"
      u"one-the-game-accepts-because-a-link-is-laid-whole}";
  // A 402 change entry that removes the game: empty title and text.
  static Bytes GameGoneBody(int64_t id);
  static Bytes ChatBody(const std::string& sender, const std::string& channel, const std::u16string& text);
  // The ranks knob's records. 119: clans 45 "Own", 46 "Abc", 47 "xab" and 48 to 56 ("Clan48"...).
  static Bytes ClanTagsBody();
  // 122: table 0 ranks all twelve ("Abc" first, "Own" second) with streaks and awards 621 and 622 on
  // places 1 and 2; tables 2 and 3 rank five clans each.
  static Bytes ClanTopBody();
  // 124: top 0 of twelve players with streak and award pairs, top 1 of 100 players, the own places (340
  // in top 1) and values.
  static Bytes PlayerTopBody();
  // The fixture 106 of the exitOn knob.
  static Bytes ExitBody(uint8_t status);

  // The pre-game room: the cue "room host" pushes a 403 of game 77 created by "Alpha1" (slot 0 "Alpha1"
  // ready, slot 5 "Bravo2" not ready, markers 10 and 11, slot 9 closed, the rest free) and then a chat line
  // of "Bravo2"; "room guest" pushes the same game created by "Bravo2" with both not ready. Request 501 is
  // answered by the lobby's 201 of area 1 and its game list (402).
  void AddPreGameRoomCues();
  static Bytes PreGameRoomBody(const std::string& creator, bool creatorReady);

  // Other players' requests (211) by "Bravo2": "request friend" pushes request 501 (kind 0, 60 s), "request
  // money" 502 (kind 4, 60 s) and "request trade" 503 (kind 2, 12 s) two seconds after the cue. Call on the
  // thread that owns the engine: the bodies are built here.
  void AddPlayerRequestCues();
  static Bytes PlayerRequestBody(int32_t id, const std::string& nick, int16_t clanId, uint32_t kind,
                                 int32_t lifetime);

 protected:
  // The lobby's pushes and the after-lobby steps; the caller holds the lock.
  void EnterLobby(PeerExchange& exchange);
  uint8_t EnterAccountFlags() const override;
  // The chat request: checks its end and runs a cue; the caller holds the lock.
  void OnChat(PeerExchange& exchange);
  // The chat request's text, each character past ASCII as '?'; none when the body does not read.
  static std::optional<std::string> ChatLine(const PeerExchange& exchange);

 private:
  void OnEntered(PeerExchange& exchange, const std::string& nick);
  void OnEnterLocation(PeerExchange& exchange);
  void OnMakeTeam(PeerExchange& exchange);
  void OnUnlock(PeerExchange& exchange);
  void OnConfirm(PeerExchange& exchange);
  void OnOther(PeerExchange& exchange);
  // Answers the request with the exitOn knob's 106 when it names it; the caller holds the lock.
  bool ExitOn(PeerExchange& exchange);
  // The account state of the entered nick with the current lock.
  Bytes AccountState() const;

  LobbyKnobs lobbyKnobs_;
  bool locked_ = false;
  std::string nick_;
  bool teamMade_ = false;
  std::map<std::string, Step> cues_;
  std::vector<Step> afterLobby_;
  std::set<int16_t> historySent_;  // the areas whose history the player was sent
};

}  // namespace qlx::testpeer
