#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/base/Vector2.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::testpeer {

class BattleScenario;
class PeerExchange;
struct Roster;

// The knob "panels": the first player is in clan 7; its first unit stands at (4, 4) with 80 of 100 hit
// points, 3 common and 2 move points, the rifle in slot 1 and the pistol in slot 2, and carries three
// stacks of 12 rounds, two medikits, a trap, binoculars; its second unit stands at (5, 4) with one stack of
// rounds. After the first turn and the places a 507 gives the first unit's points again (no hint) and a 527
// the clan's features (satellite level 2, gain action level 1);
// the client's 527 is answered 2 s later by the other player's flags 4 (503) and status 2 (504). 515, 519,
// 522 and 527 are otherwise only recorded.
inline constexpr CellPoint kPanelsFirstCell{4, 4};
inline constexpr CellPoint kPanelsSecondCell{5, 4};
inline constexpr int16_t kPanelsClanId = 7;
inline constexpr int16_t kPanelsHitPoints = 80;
inline constexpr int8_t kPanelsCommonPoints = 3;
inline constexpr int8_t kPanelsMovePoints = 2;
inline constexpr int64_t kPanelsSecondUnitId = 7702;
inline constexpr int64_t kPanelsPistolId = 9005;
inline constexpr int64_t kPanelsMedikitId = 9021;
inline constexpr int64_t kPanelsTrapId = 7001;
inline constexpr int64_t kPanelsBinocularId = 9031;
inline constexpr int64_t kPanelsSecondItemId = 9041;
inline constexpr int32_t kPanelsSatellite = 5;
inline constexpr int32_t kPanelsGainAction = 13;
inline constexpr int64_t kPanelsAnswerDelayMs = 2000;
inline constexpr uint8_t kPanelsOtherFlags = 4;
inline constexpr int32_t kPanelsOtherStatus = 2;

// The first player's first unit at the first cell with the knob's points and weapons, its second unit at
// the second cell; the first player in the clan.
void ApplyPanelsRoster(Roster& roster);
// The clan and the items of the first two units' backpacks in 105.
void ApplyPanelsLobby(LobbyScenario::LobbyKnobs& knobs);
// The 527 of the player: no bonus used (marker 0xFF), satellite 2/2 and gain action 1/1.
Bytes PanelsClanBonusBody(int64_t playerId);
// 503: the player's flags.
Bytes PanelsPlayerFlagsBody(int64_t playerId, uint8_t flags);
// 504: the player's status.
Bytes PanelsPlayerStatusBody(int64_t playerId, int32_t status);

// Answers the client's clan bonus request of one battle of the knob.
class PanelsKnob {
 public:
  static std::shared_ptr<PanelsKnob> Install(BattleScenario& scenario);

  // The battle starts with the roster (already through ApplyPanelsRoster): pushes the points and the
  // features.
  void Start(const Roster& roster, PeerExchange& exchange);
  // Runs on the exchange of the client's 527 once the answer is pushed, with the answer's delay.
  void SetAfterAnswer(std::function<void(PeerExchange& exchange, int64_t delayMs)> step);

 private:
  PanelsKnob() = default;
  void OnClanBonus(PeerExchange& exchange);

  int64_t otherPlayerId_ = 0;
  bool answered_ = false;
  std::function<void(PeerExchange& exchange, int64_t delayMs)> afterAnswer_;
};

}  // namespace qlx::testpeer
