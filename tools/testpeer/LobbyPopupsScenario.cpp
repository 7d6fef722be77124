/*
 * Builds on the base lobby: the constructor sets the sign-in knobs, then the lobby knobs, and
 * queues one step that runs after the lobby's last push. That step sends three bodies, made at
 * that moment by filling a model record and writing it with the shared record writers, so they
 * depend on no state of the scenario.
 */
#include "tools/testpeer/LobbyPopupsScenario.h"

#include "game/model/PrizeNotify.h"
#include "game/model/Tournament.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kPopupsPrizeId = 114;
constexpr uint16_t kPopupsTournamentId = 207;

}  // namespace

LobbyPopupsScenario::LobbyPopupsScenario(uint16_t authPort, uint16_t gamePort)
    : LobbyScenario(authPort, gamePort) {
  Knobs signIn;
  signIn.localClockShift = kClockShift;
  SetKnobs(signIn);
  LobbyKnobs knobs;
  knobs.playerFlags = kAdminFlag;
  knobs.accountFlags = 0x03;  // activated: the tournament tab shows
  // This replaces the whole knob set of the base constructor, so fitFirstUnit is off here and the
  // first unit gets no rounds and no perk.
  SetKnobs(knobs);
  AddAfterLobby([](PeerExchange& exchange) {
    exchange.Push(kPopupsPrizeId, MoneyPrizeBody());
    exchange.Push(kPopupsPrizeId, AwardPrizeBody());
    exchange.Push(kPopupsTournamentId, TournamentBody());
  });
}

LobbyPopupsScenario::~LobbyPopupsScenario() = default;

Bytes LobbyPopupsScenario::MoneyPrizeBody() {
  PrizeNotify prize(2, 0, 0);
  prize.money = 5000;
  WireWriter out;
  WritePrizeNotify(out, prize);
  return out.Get();
}

Bytes LobbyPopupsScenario::AwardPrizeBody() {
  const PrizeNotify prize(0, 3, 2);
  WireWriter out;
  WritePrizeNotify(out, prize);
  return out.Get();
}

Bytes LobbyPopupsScenario::TournamentBody() {
  Tournament tournament;
  tournament.settings.id = 501;
  tournament.settings.state = 0x0001;
  tournament.settings.startTime = kTournamentStart;
  tournament.standing.state = 3;
  tournament.standing.round = 0;
  tournament.standing.timeMask = 0;
  WireWriter out;
  WriteTournamentState(out, 0, tournament);
  return out.Get();
}

}  // namespace qlx::testpeer
