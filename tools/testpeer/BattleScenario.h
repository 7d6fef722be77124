#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/model/GameParamsHeader.h"
#include "tools/testpeer/BattleStartBody.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/Roster.h"

namespace qlx::testpeer {

class MovesKnob;
class PanelsKnob;
class UnitsKnob;
class ShotsKnob;

// The lobby that goes on into a battle of the roster. Creating (401) or joining (404) a game is answered by
// the joined game (403: each player in its team's first slot, ready); the start request (409) by the battle
// start (505) and the first player's turn (512). An end of turn (513) of the player whose turn it is hands
// the turn to the next player, and after the gap back to the first. Leaving the running battle (501) ends it
// for the player: the lost result (502, LeaveResultBody), the location's player list (201) and the game list
// (402). A line to a battle channel (204 with "$bc" or "$bt") comes back to its sender as a chat line of the
// first player's nick on that channel, as the server shows every line said there.
class BattleScenario : public LobbyScenario {
 public:
  static constexpr char kBaseVariant[] = "base";  // BaseVariant.h
  static constexpr char kRoundTripVariant[] = "roundtrip";
  static constexpr int32_t kTurnTimeMs = 60000;
  static constexpr int64_t kRestTimeMs = 600000;  // the battle's time left, sent with every turn

  struct BattleKnobs {
    bool startAtOnce = false;  // 403, 505 and the first 512 follow the lobby without requests
    int64_t turnGapMs = 1000;  // from the second player's turn back to the first
    // The battle's time runs: the first turn carries kTurnsRestTimeMs, each later one that less the time
    // since the start; the turn comes back after kTurnsGapMs instead of turnGapMs.
    bool turns = false;
    // The own side's units in a dangerous border band, a band depth on the answered turns and the other
    // player's quit (DangerKnob.h).
    bool danger = false;
    // Setting 4 with the door and the chest, steps, the door's action and the revealed area (MovesKnob.h).
    bool moves = false;
    // With moves: a 509 may carry a whole route (the client's fast movement, on by default).
    bool routes = false;
    // The first player's turn comes back on the cue kTurnBackCue (a "/testpeer turnback" chat line) instead
    // of after the gap, so a script sees the other player's turn however slowly it runs.
    bool turnBackOnCue = false;
    // Clan 7 with its features, the first unit's items and points and a second own unit (PanelsKnob.h);
    // it adds to the lobby knobs: set them first.
    bool panels = false;
    // The unit, item and trap packets on the panels knob's roster (UnitsKnob.h); with panels they follow the
    // answer to the clan bonus request, else the first turn.
    bool units = false;
    // Setting 4 with the own unit and an enemy in its rifle's reach; shots are answered (ShotsKnob.h). With
    // moves the unit walks first and shoots from where it stands.
    bool shots = false;
    // The game's room comes before the battle (RoomHeaderBody): a created game (401) has the own player as
    // its host, ready; the listed game joined (404) has the other player as its host and the own player not
    // ready. The host's settings (405) are answered by the room with them and the guest not ready, then by
    // the room with the guest ready again. The host's start (409) or the guest's ready (503 with state 2; 0
    // is not ready again) starts the battle; leaving the room (501) is answered by the location's player
    // list (201) and the game list (402).
    bool room = false;
    // The other player's turn is the battle's last: after the gap the result (502, RoundTripResultBody: the
    // first player won), the location's player list (201) and the game list (402) come instead of the first
    // player's turn.
    bool lastTurn = false;
    int32_t turnTimeMs = kTurnTimeMs;  // what each turn (512) gives its player
  };
  static constexpr char kTurnBackCue[] = "turnback";
  static constexpr int64_t kTurnsRestTimeMs = 1200000;
  static constexpr int64_t kTurnsGapMs = 1500;

  explicit BattleScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~BattleScenario() override;

  using LobbyScenario::SetKnobs;
  void SetKnobs(const BattleKnobs& knobs);
  BattleKnobs GetBattleKnobs() const;
  void SetRoster(const Roster& roster);
  Roster GetRoster() const;

  // A variant sets up the roster and steps of its own (through the scenario's setters) when it is used.
  using Setup = std::function<void(BattleScenario& scenario)>;
  void AddVariant(const std::string& name, Setup setup);
  // Runs the variant's setup; false for an unknown name.
  bool UseVariant(const std::string& name);

  // Steps of a variant that run in order on the connection after the battle start (505), before the first
  // turn (512); under the scenario's lock.
  void AddAfterStart(Step step);
  // Steps of a variant that run in order right after the first turn (512); under the scenario's lock.
  void AddAfterFirstTurn(Step step);
  // What the battle start carries besides the roster (title, elapsed time, a wrong checksum).
  void SetStartExtras(const StartBodyExtras& extras);
  // Keeps a failed check of a variant's step.
  void Report(const std::string& failure);

  // The fixture bodies, for tests and fuzz seeds.
  // The joined game without the room knob: RoomHeaderBody with the own player as the host, everyone ready.
  static Bytes GameHeaderBody(const Roster& roster);
  // The room of game 7001 (type 1, turn time 60 s, levels 1 to 50) with the first player's nick as the title
  // when ownHost, else the second player's; RoomStateBody with the other players ready.
  static Bytes RoomHeaderBody(const Roster& roster, bool ownHost, bool ownReady);
  static GameParamsHeader RoomHeader(const Roster& roster, bool ownHost);
  // The room with the header: each player in the first free slot of its team (ten slots split evenly between
  // the header's teams; the roster's teams in order, those past the header's count in its last team); the
  // first player ready as ownReady says, the others as othersReady; each player's id as its marker.
  static Bytes RoomStateBody(const GameParamsHeader& header, const Roster& roster, bool ownReady,
                             bool othersReady);
  static Bytes TurnBody(int64_t playerId);
  static Bytes TurnBody(int64_t playerId, int64_t restTimeMs);
  static Bytes TurnBody(int64_t playerId, int64_t restTimeMs, int16_t counter);
  static Bytes TurnBody(int64_t playerId, int64_t restTimeMs, int16_t counter, int32_t turnTimeMs);

 private:
  void OnJoin(PeerExchange& exchange);
  void OnStart(PeerExchange& exchange);
  void OnEndTurn(PeerExchange& exchange);
  // Gives the turn back to the first player with the band depth of the turn that ended.
  void GiveTurnBack(PeerExchange& exchange, int64_t aheadMs, int16_t counter);
  void OnTurnBackCue(PeerExchange& exchange);
  // The chat request: the lobby's checks and cues, then the echo of a battle channel's line.
  void OnBattleChat(PeerExchange& exchange);
  void OnReadyState(PeerExchange& exchange);
  void OnRoomSettings(PeerExchange& exchange);
  // Leaving the room or the battle (501).
  void OnLeave(PeerExchange& exchange);
  // The battle's end: the result and the lobby's lists.
  void PushResult(PeerExchange& exchange, int64_t aheadMs, const Bytes& result);
  void Start(PeerExchange& exchange);
  int64_t RestTimeMs(int64_t aheadMs) const;
  // The panels knob's features and the units knob's packets, after the first turn and the places.
  void StartPanelsAndUnits(PeerExchange& exchange);

  BattleKnobs battleKnobs_;
  std::shared_ptr<MovesKnob> moves_;
  std::shared_ptr<PanelsKnob> panels_;
  std::shared_ptr<UnitsKnob> units_;
  std::shared_ptr<ShotsKnob> shots_;
  Roster roster_;
  std::map<std::string, Setup> variants_;
  std::vector<Step> afterStart_;
  std::vector<Step> afterFirstTurn_;
  StartBodyExtras startExtras_;
  std::chrono::steady_clock::time_point startedAt_;
  int64_t turnOwner_ = 0;  // 0: no battle
  bool roomInstalled_ = false;
  bool inRoom_ = false;  // the room knob's room is open
  bool roomHost_ = false;
  GameParamsHeader roomHeader_;  // the open room's, with the host's settings
  std::chrono::steady_clock::time_point turnBackAt_;
  int16_t endedTurnCounter_ = 0;
};

}  // namespace qlx::testpeer
