/*
 * Offers a tournament of eight players in the lobby and lets chat lines show it or settle it. A
 * hook pushes the undecided state on entering the lobby; after that, two exact chat lines are
 * answered with the state marked to be shown. Bodies are built anew from Record each time, and
 * decided_ carries the outcome from one chat request to the next.
 */
#include "tools/testpeer/TournamentScenario.h"

#include <string>

#include "engine/core/tasks/FileTime.h"
#include "game/model/Competitor.h"
#include "game/model/Match.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kTourChatId = 204;
constexpr uint16_t kTourStateId = 207;
constexpr char kTourShowLine[] = "/tournament";
constexpr char kTourResultLine[] = "/tournament 4 0 4 1";

IntrusivePtr<Match> TourMatch(int16_t a, int8_t codeA, int16_t b, int8_t codeB, uint8_t slot) {
  auto match = MakeIntrusive<Match>();
  match->competitors = {a, b};
  match->scores = {codeA, codeB};
  match->winner = slot;
  return match;
}

}  // namespace

TournamentScenario::TournamentScenario(uint16_t authPort, uint16_t gamePort)
    : LobbyScenario(authPort, gamePort) {
  LobbyKnobs knobs;
  knobs.playerFlags = kModeratorFlag;
  knobs.accountFlags = 0x03;  // activated: the tournament tab shows
  SetKnobs(knobs);
  AddAfterLobby([this](PeerExchange& exchange) {
    // Uses the knobs' server time as it stands when the hook runs, not when the scenario is built.
    exchange.Push(kTourStateId, TournamentBody(SignInKnobs().serverTime, 0, false));
  });
  OnRequest(kTourChatId, [this](PeerExchange& exchange) { OnTournamentChat(exchange); });
}

TournamentScenario::~TournamentScenario() = default;

Tournament TournamentScenario::Record(int64_t serverTime, bool decided) {
  Tournament tournament;
  tournament.settings.id = 601;
  tournament.settings.state = 0x0003;
  tournament.settings.roundHours = 24;
  // The client moves server times by its clock's distance to the server's: this start shows as today's
  // local midnight.
  const auto localNow = static_cast<int64_t>(GetFileTimeNow(true));
  // The remainder is the time since local midnight: at 15:30 local time the start lies 15.5 hours
  // before the server time.
  tournament.settings.startTime = serverTime - localNow % kDay;
  tournament.settings.prizeStuff = {-1, -1};
  for (const char* nick : {"Alpha1", "Bravo2", "Carol3", "Dave4", "Erin5", "Frank6", "Gus7", "Hal8"}) {
    auto competitor = MakeIntrusive<Competitor>();
    competitor->tag = MakeIntrusive<PlayerTag>();
    competitor->tag->nick = nick;
    competitor->tag->level = 12;
    tournament.competitors.push_back(competitor);
  }
  // The numbers index the competitors above, and each of 0 to 7 plays once. The sides named first,
  // 0, 3, 2 and 4, meet again in the second round as 0 against 3 and 2 against 4.
  tournament.rounds.push_back({TourMatch(0, 4, 7, 1, 1), TourMatch(3, 4, 6, 1, 1), TourMatch(2, 4, 5, 1, 2),
                               TourMatch(4, 4, 1, 1, 2)});
  // Undecided matches carry 0 on both sides; decided ones read 4 to 1 and 4 to 2.
  tournament.rounds.push_back({TourMatch(0, decided ? 4 : 0, 3, decided ? 1 : 0, 2),
                               TourMatch(2, decided ? 4 : 0, 4, decided ? 2 : 0, 0)});
  // These counts must agree with the lists above: eight competitors, two matches in the second
  // round, and matchNumber 2 once both have results.
  tournament.winners.registeredCount = 8;
  tournament.winners.competitorCount = 8;
  tournament.winners.currentRound = 1;
  tournament.winners.matchCount = 2;
  tournament.winners.matchNumber = decided ? 2 : 0;
  return tournament;
}

Bytes TournamentScenario::TournamentBody(int64_t serverTime, uint8_t show, bool decided) {
  WireWriter out;
  WriteTournamentState(out, show, Record(serverTime, decided), 2);
  return out.Get();
}

void TournamentScenario::OnTournamentChat(PeerExchange& exchange) {
  // Runs for each chat request, even one without a line to examine below.
  OnChat(exchange);
  const std::optional<std::string> chat = ChatLine(exchange);
  if (!chat) return;
  const std::string& line = *chat;
  const int64_t now = SignInKnobs().serverTime;
  const auto lock = Lock();
  if (line == kTourShowLine) {
    exchange.Reply(kTourStateId, TournamentBody(now, 1, decided_));
  } else if (line == kTourResultLine) {
    // Stays set, so a later "/tournament" shows the decided state as well.
    decided_ = true;
    exchange.Reply(kTourStateId, TournamentBody(now, 1, true));
  }
}

}  // namespace qlx::testpeer
