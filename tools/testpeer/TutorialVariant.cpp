/*
 * Returns the setup that turns a battle scenario into the tutorial game: it hands over a roster,
 * then the lobby and battle knobs, and queues one push for after the first turn.
 */
#include "tools/testpeer/TutorialVariant.h"

#include <cstdint>

#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/RoundTripVariant.h"

namespace qlx::testpeer {

namespace {
constexpr uint16_t kTutorialSettingId = 3;
constexpr uint16_t kTutorialMapObjectsId = 511;
constexpr int32_t kTutorialGameType = 0;
}  // namespace

BattleScenario::Setup TutorialVariant() {
  return [](BattleScenario& scenario) {
    Roster roster;
    roster.players = {
        {77, LobbyScenario::kPlayerNick, 1, 0, 0, 1, 1500, {7701, 7702, 7703}},
        {88, "Trainer", 2, 1, 0, 1, 0, {8801, 0, 0}},
    };
    roster.units = {
        {7701, 77, "Ash", 0, 2, 2},
        {7702, 77, "Birch", 0, 3, 2},
        {7703, 77, "Cedar", 0, 2, 3},
        {8801, 88, "manikin", 0, 17, 3},
    };
    roster.settingId = kTutorialSettingId;
    roster.gameType = kTutorialGameType;
    scenario.SetRoster(roster);
    LobbyScenario::LobbyKnobs lobby;
    lobby.enterAtOnce = true;
    scenario.SetKnobs(lobby);
    BattleScenario::BattleKnobs knobs;
    knobs.startAtOnce = true;
    scenario.SetKnobs(knobs);
    // Built now and captured by value, because roster is a local of this setup and is gone when
    // the callback runs.
    const Bytes places = UnitPlacesBody(roster);
    scenario.AddAfterFirstTurn(
        [places](PeerExchange& exchange) { exchange.Push(kTutorialMapObjectsId, places); });
  };
}

}  // namespace qlx::testpeer
