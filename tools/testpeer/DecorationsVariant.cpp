/*
 * Returns a setup that changes a battle scenario in place: the roster first, then the lobby knobs,
 * then a push queued behind the first turn.
 */
#include "tools/testpeer/DecorationsVariant.h"

#include "tools/testpeer/Roster.h"
#include "tools/testpeer/RoundTripVariant.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kDecorationsPlacesId = 511;

}  // namespace

BattleScenario::Setup DecorationsVariant() {
  return [](BattleScenario& scenario) {
    Roster roster = Roster::Default();
    roster.settingId = kDecorationsSettingId;
    if (!roster.players.empty()) roster.players.front().flags = kPetsPlayerFlag;
    scenario.SetRoster(roster);
    LobbyScenario::LobbyKnobs lobby = scenario.GetLobbyKnobs();
    // The OR keeps the flags that earlier knobs have set.
    lobby.playerFlags = static_cast<uint16_t>(lobby.playerFlags | kPetsPlayerFlag);
    scenario.SetKnobs(lobby);
    const Bytes places = UnitPlacesBody(roster);
    // The handler holds its own copy of the encoded places, since the roster is gone when it runs.
    scenario.AddAfterFirstTurn(
        [places](PeerExchange& exchange) { exchange.Push(kDecorationsPlacesId, places); });
  };
}

}  // namespace qlx::testpeer
