#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/SignInScenario.h"

namespace qlx {
class Player;
}  // namespace qlx

namespace qlx::testpeer {

// The sign-in servers that go on into the lobby. After an accepted reply 13 the game server pushes the
// account state (104); the enter request (103) is answered by the player data (105), the location's player
// list (201), the area states (205), the game list (402) and a chat line (204). A chat request whose text
// starts with "/testpeer " is a cue: the word after it runs the step registered under that name.
class LobbyScenario : public SignInScenario {
 public:
  static constexpr char kPlayerNick[] = "Alpha1";  // the only nick with a player
  static constexpr char kCuePrefix[] = "/testpeer ";
  static constexpr int64_t kGameId = 7001;
  static constexpr int64_t kStartedGameId = 7002;

  struct LobbyKnobs {
    bool enterAtOnce = false;  // the lobby's pushes follow 104 without waiting for 103
    int16_t playerLevel = 3;
    int16_t area = 1;
    uint8_t accountFlags = 1;  // of the account record in 104
    // The own player's record in 105 (ApplyPlayerKnobs).
    int16_t tutorialLevel = 1;  // counter "tutorial_level": 0 still in the tutorial
    int32_t gameMinutes = 120;  // statistic "stat_game_time_m"
    int16_t clanId = 0;
    int8_t clanRole = 0;
    uint16_t playerFlags = 0;
  };

  // One step of the scenario; answers and pushes go out on the exchange's connection in order.
  using Step = std::function<void(PeerExchange& exchange)>;

  explicit LobbyScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~LobbyScenario() override;

  using SignInScenario::SetKnobs;
  void SetKnobs(const LobbyKnobs& knobs);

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
  // The player knobs: tutorial counter, minutes played, clan, role and flag word.
  static void ApplyPlayerKnobs(Player& player, const LobbyKnobs& knobs);
  static Bytes PlayerListBody(int16_t area, int16_t playerLevel);
  // Every area of the locations file, 3 players each, no owner.
  static Bytes AreaStatesBody();
  static Bytes GameListBody();
  static Bytes ChatBody(const std::string& sender, const std::string& channel, const std::u16string& text);

 protected:
  // The lobby's pushes and the after-lobby steps; the caller holds the lock.
  void EnterLobby(PeerExchange& exchange);

 private:
  void OnEntered(PeerExchange& exchange, const std::string& nick);
  void OnEnterLocation(PeerExchange& exchange);
  void OnChat(PeerExchange& exchange);

  LobbyKnobs lobbyKnobs_;
  std::map<std::string, Step> cues_;
  std::vector<Step> afterLobby_;
};

}  // namespace qlx::testpeer
