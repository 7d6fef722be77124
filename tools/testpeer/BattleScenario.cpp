/*
 * Plays a battle on the peer as a small state machine driven by the client's requests. A create or
 * join opens the game, and a start request or a guest's ready leads to Start, which fits the
 * roster to the knobs and sends the battle and the first turn. Ends of turn then pass the turn
 * between the roster's first two players, until a leave or the knob lastTurn brings the result.
 * The state between requests is in inRoom_, roomHost_, turnOwner_ and turnBackAt_. Roster and
 * start steps have to be set before Start, which builds the battle from them.
 */
#include "tools/testpeer/BattleScenario.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/files/MemoryFile.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/PlayerTag.h"
#include "game/model/PreGamePlayerSlots.h"
#include "tools/testpeer/BaseVariant.h"
#include "tools/testpeer/BattleStartBody.h"
#include "tools/testpeer/DangerKnob.h"
#include "tools/testpeer/DecorationsVariant.h"
#include "tools/testpeer/ExchangeVariant.h"
#include "tools/testpeer/MovesKnob.h"
#include "tools/testpeer/PanelsKnob.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/ResultsVariant.h"
#include "tools/testpeer/RoundTripVariant.h"
#include "tools/testpeer/ShotsKnob.h"
#include "tools/testpeer/StartVariant.h"
#include "tools/testpeer/TutorialVariant.h"
#include "tools/testpeer/UnitsKnob.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kCreateGameId = 401;
constexpr uint16_t kGameHeaderId = 403;
constexpr uint16_t kJoinGameId = 404;
constexpr uint16_t kRoomSettingsId = 405;
constexpr uint16_t kStartGameId = 409;
constexpr uint16_t kBattleStartId = 505;
constexpr uint16_t kTurnId = 512;
constexpr uint16_t kEndTurnId = 513;
// 501 serves both directions: pushed by the peer it tells of a player who quit, received from the
// client it is the request to leave.
constexpr uint16_t kPlayerQuitId = 501;
constexpr uint16_t kLeaveGameId = 501;
constexpr uint16_t kGameResultId = 502;
constexpr uint16_t kReadyStateId = 503;
constexpr uint8_t kReadyState = 2;
constexpr uint16_t kDangerPlacesId = 511;
constexpr uint16_t kLobbyPlayerListId = 201;
constexpr uint16_t kLobbyGameListId = 402;
constexpr uint16_t kBattleChatId = 204;
constexpr char kBattleAllKey[] = "$bc";
constexpr char kBattleTeamKey[] = "$bt";

}  // namespace

BattleScenario::BattleScenario(uint16_t authPort, uint16_t gamePort)
    : LobbyScenario(authPort, gamePort), roster_(Roster::Default()) {
  // A battle's lobby data stays as the variants make it.
  LobbyKnobs lobby = GetLobbyKnobs();
  lobby.fitFirstUnit = false;
  LobbyScenario::SetKnobs(lobby);
  AddVariant(kBaseVariant, BaseVariant());
  AddVariant(kRoundTripVariant, RoundTripVariant());
  AddVariant(kResultsVariant, ResultsVariant());
  AddVariant(kTutorialVariant, TutorialVariant());
  AddVariant(kStartVariant, StartVariant());
  AddVariant(kDecorationsVariant, DecorationsVariant());
  AddVariant(kExchangeVariant, ExchangeVariant());
  OnRequest(kCreateGameId, [this](PeerExchange& exchange) { OnJoin(exchange); });
  OnRequest(kJoinGameId, [this](PeerExchange& exchange) { OnJoin(exchange); });
  OnRequest(kStartGameId, [this](PeerExchange& exchange) { OnStart(exchange); });
  OnRequest(kEndTurnId, [this](PeerExchange& exchange) { OnEndTurn(exchange); });
  OnRequest(kLeaveGameId, [this](PeerExchange& exchange) { OnLeave(exchange); });
  AddCue(kTurnBackCue, [this](PeerExchange& exchange) { OnTurnBackCue(exchange); });
  OnRequest(kBattleChatId, [this](PeerExchange& exchange) { OnBattleChat(exchange); });
  AddAfterLobby([this](PeerExchange& exchange) {
    // Read when the lobby is done and not at construction, so the knob can still be set on a
    // finished scenario. Start is called directly, which passes over the room checks of OnStart.
    if (!battleKnobs_.startAtOnce) return;
    exchange.Push(kGameHeaderId, GameHeaderBody(roster_));
    Start(exchange);
  });
}

// The handlers capture this and use members of this class, which are already gone when the base
// destructor runs. The peer therefore has to be stopped here, while they still exist.
BattleScenario::~BattleScenario() { StopPeer(); }

// Replaces all battle knobs at once and installs each knob's helper the first time it is asked
// for. A helper stays when its knob is switched off later, so Start tests the knob as well as the
// pointer.
void BattleScenario::SetKnobs(const BattleKnobs& knobs) {
  const auto lock = Lock();
  battleKnobs_ = knobs;
  if (knobs.moves && !moves_) moves_ = MovesKnob::Install(*this);
  if (moves_) moves_->TakeRoutes(knobs.routes);
  // Has to come before panels_ is set below, or this test would fail on the very call that
  // installs the panels. With units alone panels_ stays null, so the panels' lobby data is applied
  // again on each such call.
  if ((knobs.panels || knobs.units) && !panels_) {
    LobbyKnobs lobby = GetLobbyKnobs();
    ApplyPanelsLobby(lobby);
    LobbyScenario::SetKnobs(lobby);
  }
  if (knobs.panels && !panels_) panels_ = PanelsKnob::Install(*this);
  if (knobs.units && !units_) units_ = UnitsKnob::Install(*this);
  if (knobs.shots && !shots_) shots_ = ShotsKnob::Install(*this);
  // Needs the moves_ made above. It is passed again on every call, so switching off either knob
  // unties the shots from the moves.
  if (shots_) shots_->FollowMoves(knobs.shots && knobs.moves ? moves_ : nullptr);
  // The flag keeps the two handlers from being registered again each time knobs are set. Once
  // registered they stay, and reject requests that do not fit inRoom_ and roomHost_.
  if (knobs.room && !roomInstalled_) {
    roomInstalled_ = true;
    OnRequest(kReadyStateId, [this](PeerExchange& exchange) { OnReadyState(exchange); });
    OnRequest(kRoomSettingsId, [this](PeerExchange& exchange) { OnRoomSettings(exchange); });
  }
}

BattleScenario::BattleKnobs BattleScenario::GetBattleKnobs() const {
  const auto lock = Lock();
  return battleKnobs_;
}

void BattleScenario::SetRoster(const Roster& roster) {
  const auto lock = Lock();
  roster_ = roster;
}

Roster BattleScenario::GetRoster() const {
  const auto lock = Lock();
  return roster_;
}

void BattleScenario::AddVariant(const std::string& name, Setup setup) {
  const auto lock = Lock();
  // A variant added under a name already in use replaces the earlier one.
  variants_[name] = std::move(setup);
}

void BattleScenario::AddAfterStart(Step step) {
  const auto lock = Lock();
  afterStart_.push_back(std::move(step));
}

void BattleScenario::AddAfterFirstTurn(Step step) {
  const auto lock = Lock();
  afterFirstTurn_.push_back(std::move(step));
}

void BattleScenario::SetStartExtras(const StartBodyExtras& extras) {
  const auto lock = Lock();
  startExtras_ = extras;
}

void BattleScenario::Report(const std::string& failure) {
  const auto lock = Lock();
  Fail(failure);
}

bool BattleScenario::UseVariant(const std::string& name) {
  Setup setup;
  {
    const auto lock = Lock();
    const auto found = variants_.find(name);
    if (found == variants_.end()) return false;
    // The setup is copied out and runs after this lock is released, because it calls back into
    // setters that take the lock themselves. The copy also stays valid if the setup replaces its
    // own entry in the map.
    setup = found->second;
  }
  setup(*this);
  return true;
}

Bytes BattleScenario::GameHeaderBody(const Roster& roster) { return RoomHeaderBody(roster, true, true); }

Bytes BattleScenario::RoomHeaderBody(const Roster& roster, bool ownHost, bool ownReady) {
  return RoomStateBody(RoomHeader(roster, ownHost), roster, ownReady, true);
}

GameParamsHeader BattleScenario::RoomHeader(const Roster& roster, bool ownHost) {
  GameParamsHeader header;
  header.id = kGameId;
  header.options = roster.flags;
  std::set<int8_t> teams;
  for (const Roster::Player& player : roster.players) teams.insert(player.team);
  // Counts distinct team values, not players: teams 1, 1 and 2 give 2.
  header.teamCount = static_cast<int8_t>(teams.size());
  // The host is the first or the second player of the roster; a roster too small for that gives an
  // empty title.
  const size_t host = ownHost ? 0 : 1;
  header.title = host < roster.players.size() ? roster.players[host].nick : std::string();
  return header;
}

Bytes BattleScenario::RoomStateBody(const GameParamsHeader& header, const Roster& roster, bool ownReady,
                                    bool othersReady) {
  // The sorted set turns team values into ranks. Values 2 and 5 become ranks 1 and 2; if the
  // header's count is 1, both players go to team 1.
  std::set<int8_t> teams;
  for (const Roster::Player& player : roster.players) teams.insert(player.team);
  // The header can hold settings the client sent with a 405, so its count is brought into the
  // range from 1 to the number of slots before the slots are split by it.
  const int32_t teamCount = std::clamp<int32_t>(header.teamCount, 1, PreGamePlayerSlots::kSlots);
  TeamSizes sizes{};
  SplitPlayersIntoTeams(static_cast<int8_t>(PreGamePlayerSlots::kSlots), static_cast<int8_t>(teamCount),
                        sizes);
  PreGamePlayerSlots slots;
  for (size_t index = 0; index < roster.players.size(); ++index) {
    const Roster::Player& player = roster.players[index];
    // Teams are numbered from 1 in the order of the roster's team values.
    const auto rank = static_cast<int32_t>(std::distance(teams.begin(), teams.find(player.team))) + 1;
    int32_t first = 0;
    int32_t last = -1;
    // A player whose team has no slot range is left out of the room. The same happens, without a
    // failure, when the loop below finds every slot of the range taken.
    if (!PreGameTeamSlotRange(std::min(rank, teamCount), sizes, first, last)) continue;
    for (int32_t slot = first; slot <= last; ++slot) {
      const auto at = static_cast<size_t>(slot);
      if (slots.states[at] != 0) continue;
      auto tag = MakeIntrusive<PlayerTag>();
      tag->nick = player.nick;
      tag->level = static_cast<uint8_t>(player.level);
      slots.states[at] = 1;
      slots.tags[at] = tag;
      slots.ready[at] = index == 0 ? ownReady : othersReady;
      // A marker two players share marks both as playing from one machine: each has its own.
      slots.values[at] = static_cast<uint32_t>(player.id);
      // One slot per player; without this the first player would fill its whole team.
      break;
    }
  }
  WireWriter writer;
  WriteGameParamsHeader(writer, header);
  WritePreGamePlayerSlots(writer, slots);
  return writer.Get();
}

// The shorter overloads each fill in one default and pass on to the next: the fixed rest time,
// then counter 0, then the standard turn time.
Bytes BattleScenario::TurnBody(int64_t playerId) { return TurnBody(playerId, kRestTimeMs); }

Bytes BattleScenario::TurnBody(int64_t playerId, int64_t restTimeMs) {
  return TurnBody(playerId, restTimeMs, 0);
}

Bytes BattleScenario::TurnBody(int64_t playerId, int64_t restTimeMs, int16_t counter) {
  return TurnBody(playerId, restTimeMs, counter, kTurnTimeMs);
}

Bytes BattleScenario::TurnBody(int64_t playerId, int64_t restTimeMs, int16_t counter, int32_t turnTimeMs) {
  WireWriter writer;
  // The order on the wire differs from the parameters': turn time comes second and rest time last.
  writer.I64(playerId).I32(turnTimeMs).I16(counter).I64(restTimeMs);
  return writer.Get();
}

// Gives the battle's time left at the moment a turn will go out, which is aheadMs from now. With
// the knob turns, 30000 ms into the battle and 1500 ms ahead, that is 1200000 - 30000 - 1500 =
// 1168500. Without the knob it is the same constant for every turn.
int64_t BattleScenario::RestTimeMs(int64_t aheadMs) const {
  if (!battleKnobs_.turns) return kRestTimeMs;
  const auto since =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt_);
  return kTurnsRestTimeMs - since.count() - aheadMs;
}

void BattleScenario::OnJoin(PeerExchange& exchange) {
  if (exchange.Id() == kJoinGameId) {
    WireReader in(exchange.BodyBytes());
    const int64_t game = in.I64();
    in.Str();  // the password: any
    Expect("404.gameId", std::to_string(game), std::to_string(kGameId), false);
    ExpectEnd(kJoinGameId, in.Left(), in.Failed());
  }
  // The room carries the game's name: the one the creator typed, or the listed game's.
  std::u16string name = kGameName;
  if (exchange.Id() == kCreateGameId) {
    GameParamsHeader typed;
    // Only the name is taken from what the creator typed; the rest of the answer comes from
    // RoomHeader. A header that cannot be read gives an empty name.
    name = typed.Read(IntrusivePtr<BaseFile>(&exchange.Body())) ? typed.text : std::u16string();
  }
  // Without the room knob everyone is shown ready at once and inRoom_ is not set, so OnStart asks
  // for no host.
  if (!battleKnobs_.room) {
    GameParamsHeader header = RoomHeader(roster_, true);
    header.text = name;
    exchange.Reply(kGameHeaderId, RoomStateBody(header, roster_, true, true));
    return;
  }
  // Creating makes the own player the host, who is ready from the start; joining makes it a guest
  // who still has to send its ready. The same flag serves as both values in the reply.
  roomHost_ = exchange.Id() == kCreateGameId;
  inRoom_ = true;
  roomHeader_ = RoomHeader(roster_, roomHost_);
  roomHeader_.text = name;
  exchange.Reply(kGameHeaderId, RoomStateBody(roomHeader_, roster_, roomHost_, true));
}

void BattleScenario::OnStart(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  ExpectEnd(kStartGameId, in.Left(), in.Failed());
  if (battleKnobs_.room) {
    if (!inRoom_ || !roomHost_) {
      Fail("409: the own player hosts no room");
      return;
    }
    // The room closes as the battle begins. Left open, a later 501 would be answered as leaving
    // the room, without a result.
    inRoom_ = false;
  }
  Start(exchange);
}

void BattleScenario::OnReadyState(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const uint8_t state = in.U8();
  ExpectEnd(kReadyStateId, in.Left(), in.Failed());
  if (in.Failed()) return;
  // Only a guest sends its ready; the host begins the battle through OnStart instead.
  if (!inRoom_ || roomHost_) {
    Fail("503: the own player is no guest in a room");
    return;
  }
  if (state != 0 && state != kReadyState) {
    Fail("503.state: " + std::to_string(state) + "; expected 0 or 2");
    return;
  }
  const bool ready = state == kReadyState;
  exchange.Push(kGameHeaderId, RoomStateBody(roomHeader_, roster_, ready, true));
  // Taking the ready back only updates the room, which stays open for another 503.
  if (!ready) return;
  // Everyone is ready: the host starts the battle.
  inRoom_ = false;
  Start(exchange);
}

void BattleScenario::OnRoomSettings(PeerExchange& exchange) {
  GameParamsHeader header;
  const bool read = header.Read(IntrusivePtr<BaseFile>(&exchange.Body()));
  const int32_t left = exchange.Body().GetSize() - exchange.Body().GetPosition();
  // The difference is held at 0 because a negative one would turn into a huge size_t.
  ExpectEnd(kRoomSettingsId, static_cast<size_t>(std::max(left, 0)), !read);
  if (!read) return;
  Expect("405.gameId", std::to_string(header.id), std::to_string(kGameId), false);
  if (!inRoom_ || !roomHost_) {
    Fail("405: the own player hosts no room");
    return;
  }
  // The room is the server's: the host's settings change its header, not who hosts it.
  header.id = kGameId;
  header.title = roomHeader_.title;
  // Stored so that later room pushes show the settings. They do not reach the battle, which Start
  // builds from roster_.
  roomHeader_ = header;
  // New settings take every guest's ready; the other player reads them and is ready again.
  exchange.Push(kGameHeaderId, RoomStateBody(roomHeader_, roster_, true, false));
  exchange.Push(kGameHeaderId, RoomStateBody(roomHeader_, roster_, true, true));
}

void BattleScenario::OnLeave(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  in.U8();  // from the menu: either
  ExpectEnd(kLeaveGameId, in.Left(), in.Failed());
  // The room is tested before the battle: leaving it brings only the lobby's lists, since no
  // battle has a result yet.
  if (inRoom_) {
    inRoom_ = false;
    const LobbyKnobs knobs = GetLobbyKnobs();
    exchange.Push(kLobbyPlayerListId, AreaEntryBody(knobs.area));
    exchange.Push(kLobbyGameListId, knobs.games ? LobbyGamesBody() : GameListBody());
    return;
  }
  // Outside a room and a battle (or once its result is on its way) a leave is only recorded.
  if (turnOwner_ == 0) return;
  // The battle is over for the player who leaves: no turn comes back.
  turnOwner_ = 0;
  turnBackAt_ = std::chrono::steady_clock::time_point::max();
  PushResult(exchange, 0, LeaveResultBody(roster_));
}

// All three pushes get the same delay: 0 when the player leaves, the turn gap when the last turn
// ends.
void BattleScenario::PushResult(PeerExchange& exchange, int64_t aheadMs, const Bytes& result) {
  const LobbyKnobs knobs = GetLobbyKnobs();
  exchange.PushAfter(aheadMs, kGameResultId, result);
  exchange.PushAfter(aheadMs, kLobbyPlayerListId, AreaEntryBody(knobs.area));
  exchange.PushAfter(aheadMs, kLobbyGameListId, knobs.games ? LobbyGamesBody() : GameListBody());
}

// Changes roster_ itself for the knobs before anything is built from it, so that the battle start,
// the helpers and the unit places all describe the same units.
void BattleScenario::Start(PeerExchange& exchange) {
  if (battleKnobs_.danger) AddDangerUnits(roster_);
  if (battleKnobs_.moves) ApplyMovesRoster(roster_);
  if (battleKnobs_.panels || battleKnobs_.units) ApplyPanelsRoster(roster_);
  if (battleKnobs_.shots) ApplyShotsRoster(roster_);
  const std::optional<Bytes> body =
      BattleStartBody(roster_, roster_.settingId, roster_.seed, roster_.flags, startExtras_);
  // The check for players also guards the front() calls below. On a failure nothing is pushed and
  // turnOwner_ keeps its value.
  if (!body || roster_.players.empty()) {
    Fail("505: no battle start for setting " + std::to_string(roster_.settingId) + ", seed " +
         std::to_string(roster_.seed));
    return;
  }
  exchange.Push(kBattleStartId, *body);
  if (battleKnobs_.moves && moves_) moves_->Start(roster_, exchange);
  if (battleKnobs_.shots && shots_) shots_->Start(roster_);
  // These steps run between the 505 and the first 512, before turnOwner_ and startedAt_ are set
  // for this battle.
  for (const Step& step : afterStart_) step(exchange);
  turnOwner_ = roster_.players.front().id;
  // RestTimeMs counts from here, so it is set before the first turn goes out with the full time.
  startedAt_ = std::chrono::steady_clock::now();
  exchange.Push(kTurnId, TurnBody(turnOwner_, battleKnobs_.turns ? kTurnsRestTimeMs : kRestTimeMs, 0,
                                  battleKnobs_.turnTimeMs));
  for (const Step& step : afterFirstTurn_) step(exchange);
  // Every unit's place again, with the danger knob's units and at the moves, panels and shots knobs' cells.
  if (battleKnobs_.danger || battleKnobs_.moves || battleKnobs_.panels || battleKnobs_.units ||
      battleKnobs_.shots)
    exchange.Push(kDangerPlacesId, UnitPlacesBody(roster_));
  StartPanelsAndUnits(exchange);
}

void BattleScenario::StartPanelsAndUnits(PeerExchange& exchange) {
  if (battleKnobs_.panels && panels_) {
    panels_->Start(roster_, exchange);
    // The callback can run after this function has returned, so it keeps its own share of the
    // helper and its own copy of the roster. It is set even when units is off, which replaces one
    // left from an earlier battle.
    std::shared_ptr<UnitsKnob> units = battleKnobs_.units ? units_ : nullptr;
    const Roster roster = roster_;
    panels_->SetAfterAnswer([units, roster](PeerExchange& answer, int64_t delayMs) {
      if (units) units->Schedule(roster, answer, delayMs);
    });
    return;
  }
  // Without panels there is no answer to wait for, so the packets are scheduled at once.
  if (battleKnobs_.units && units_) units_->Schedule(roster_, exchange, 0);
}

void BattleScenario::OnEndTurn(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  ExpectEnd(kEndTurnId, in.Left(), in.Failed());
  // The first player's turn is back once the gap since its end has passed.
  const auto now = std::chrono::steady_clock::now();
  // A delayed push does not change turnOwner_, so the turn's return is worked out here, at the
  // next 513. An end at 10.0007 s with a gap of 1000 ms sets turnBackAt_ to 11.000 s, and a 513
  // from then on is the first player's. The test for 0 keeps a finished battle from starting up
  // again.
  if (turnOwner_ != 0 && now >= turnBackAt_) turnOwner_ = roster_.players.front().id;
  // Two players are needed because the turn goes to players[1] below; further players in the
  // roster get no turn.
  if (roster_.players.size() < 2 || turnOwner_ != roster_.players.front().id) {
    Fail("513: not the player's turn");
    return;
  }
  const int64_t gapMs = battleKnobs_.turns ? kTurnsGapMs : battleKnobs_.turnGapMs;
  turnOwner_ = roster_.players[1].id;
  const int16_t counter = battleKnobs_.danger ? kDangerDepth : int16_t{0};
  exchange.Push(kTurnId, TurnBody(turnOwner_, RestTimeMs(0), counter, battleKnobs_.turnTimeMs));
  // Tested before turnBackOnCue, so with both knobs set the battle ends and waits for no cue.
  if (battleKnobs_.lastTurn) {
    // Over once the result goes out: no turn comes back.
    turnOwner_ = 0;
    turnBackAt_ = std::chrono::steady_clock::time_point::max();
    PushResult(exchange, gapMs, RoundTripResultBody(roster_));
    return;
  }
  if (battleKnobs_.turnBackOnCue) {
    // With the latest possible time the check at the top of this method cannot hand the turn back;
    // only OnTurnBackCue does. The counter is kept for the turn that the cue will send.
    turnBackAt_ = std::chrono::steady_clock::time_point::max();
    endedTurnCounter_ = counter;
    return;
  }
  // The server times the push from a later reading in whole milliseconds: count from now's millisecond.
  turnBackAt_ = std::chrono::floor<std::chrono::milliseconds>(now) + std::chrono::milliseconds(gapMs);
  GiveTurnBack(exchange, gapMs, counter);
}

void BattleScenario::GiveTurnBack(PeerExchange& exchange, int64_t aheadMs, int16_t counter) {
  exchange.PushAfter(
      aheadMs, kTurnId,
      TurnBody(roster_.players.front().id, RestTimeMs(aheadMs), counter, battleKnobs_.turnTimeMs));
  if (battleKnobs_.danger)
    exchange.PushAfter(aheadMs + kDangerQuitDelayMs, kPlayerQuitId, PlayerQuitBody(roster_.players[1].id));
}

void BattleScenario::OnBattleChat(PeerExchange& exchange) {
  // The lobby's handling goes first, then the body is read again from its start with a reader of
  // its own.
  OnChat(exchange);
  WireReader in(exchange.BodyBytes());
  const std::string key = in.Str();
  const std::u16string text = in.WStr();
  // Lines that begin with a slash are not echoed, which keeps cues out of the chat. The test for
  // empty text has to stand before front().
  if (in.Failed() || in.Left() != 0 || text.empty() || text.front() == u'/') return;
  if (key != kBattleAllKey && key != kBattleTeamKey) return;
  if (roster_.players.empty()) return;
  exchange.Push(kBattleChatId, ChatBody(roster_.players.front().nick, key, text));
}

void BattleScenario::OnTurnBackCue(PeerExchange& exchange) {
  // The cue counts only while the second player has the turn, so a second cue in a row fails.
  if (roster_.players.size() < 2 || turnOwner_ != roster_.players[1].id) {
    Fail("204.cue: turnback outside the other player's turn");
    return;
  }
  // Set at once, as the turn goes out with no delay and the first player may end it right away.
  turnOwner_ = roster_.players.front().id;
  GiveTurnBack(exchange, 0, endedTurnCounter_);
}

}  // namespace qlx::testpeer
