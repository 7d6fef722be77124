/*
 * Turns the start knobs into a setup that gives a battle scenario its roster and start extras and
 * queues the push of the unit places after the first turn.
 */
#include "tools/testpeer/StartVariant.h"

#include "tools/testpeer/BattleStartBody.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/RoundTripVariant.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kStartMapObjectsId = 511;
constexpr int8_t kSpectatorStatus = 3;
constexpr uint16_t kAttackFlags = 0x0220;
constexpr char kAttackTitle[] = "Bravo2";
constexpr int64_t kAttackElapsedMs = 40000;

}  // namespace

BattleScenario::Setup StartVariant(const StartKnobs& knobs) {
  // The knobs are captured by value because the setup outlives this call.
  return [knobs](BattleScenario& scenario) {
    Roster roster = Roster::Default();
    StartBodyExtras extras;
    if (knobs.spectator && !roster.players.empty()) roster.players.front().status = kSpectatorStatus;
    if (knobs.attack) {
      roster.flags = kAttackFlags;
      extras.title = kAttackTitle;
      extras.elapsedMs = kAttackElapsedMs;
    }
    if (knobs.wrongChecksum) extras.checkValueDelta = 1;
    scenario.SetRoster(roster);
    scenario.SetStartExtras(extras);
    // Built from the finished roster and copied into the hook, since the local roster is gone when
    // the hook runs.
    const Bytes places = UnitPlacesBody(roster);
    scenario.AddAfterFirstTurn(
        [places](PeerExchange& exchange) { exchange.Push(kStartMapObjectsId, places); });
  };
}

}  // namespace qlx::testpeer
