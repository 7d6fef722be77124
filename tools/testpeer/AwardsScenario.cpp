/*
 * Plays a lobby whose own player leads a clan with medals, using the clan scenario's bodies and
 * changing only what the awards need. The constructor wires it up: pushes after the lobby, a level
 * cue, and handlers for chat and for the medal arrangement. The chat handler sends the clan; the
 * arrangement handler builds that clan again from the same server time, so the two can be compared
 * with nothing stored between requests.
 */
#include "tools/testpeer/AwardsScenario.h"

#include <string>

#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "tools/testpeer/ClanScenario.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kAwardsPlayerDataId = 105;
constexpr uint16_t kAwardsClanTagsId = 119;
constexpr uint16_t kAwardsDiplomacyId = 121;
constexpr uint16_t kAwardsClanInfoId = 123;
constexpr uint16_t kAwardsArrangeId = 130;
constexpr uint16_t kAwardsChatId = 204;
constexpr uint16_t kAwardsClanListId = 210;
constexpr uint8_t kAwardsAward2Level = 1;
constexpr uint8_t kAwardsAward7Level = 3;

}  // namespace

AwardsScenario::AwardsScenario(uint16_t authPort, uint16_t gamePort) : LobbyScenario(authPort, gamePort) {
  // The lobby starts from the level 3 knobs, and the cue below takes its body from the same
  // function with level 6, so only the level is changed between the two.
  SetKnobs(AwardKnobs(kFirstLevel));
  AddAfterLobby([this](PeerExchange& exchange) {
    exchange.Push(kAwardsClanTagsId, ClanScenario::ClanTagsBody());
    exchange.Push(kAwardsDiplomacyId, ClanScenario::OwnDiplomacyBody(SignInKnobs().serverTime));
    exchange.Push(kAwardsClanListId, ClanScenario::ClanListBody());
  });
  AddCue(kLevelUpCue, [](PeerExchange& exchange) {
    exchange.Push(kAwardsPlayerDataId, PlayerDataBody(AwardKnobs(kRaisedLevel)));
  });
  OnRequest(kAwardsChatId, [this](PeerExchange& exchange) { OnAwardsChat(exchange); });
  OnRequest(kAwardsArrangeId, [this](PeerExchange& exchange) { OnArrange(exchange); });
}

AwardsScenario::~AwardsScenario() = default;

LobbyScenario::LobbyKnobs AwardsScenario::AwardKnobs(int16_t level) {
  LobbyKnobs knobs = FitSquadKnobs();
  knobs.playerLevel = level;
  knobs.clanId = kClanId;
  knobs.clanRole = PlayerTag::kRoleLeader;
  knobs.awardLevels = {{2, kAwardsAward2Level}, {7, kAwardsAward7Level}};
  return knobs;
}

IntrusivePtr<ClanData> AwardsScenario::AwardsClan(int64_t now) {
  IntrusivePtr<ClanData> clan = ClanScenario::OwnClan(now);
  // Order 3 leaves a gap at 2 after the orders 0 and 1. Without a medal 901 the clan stays as it
  // came.
  if (const IntrusivePtr<ClanMedal> medal = clan->medals->FindById(901)) medal->order = 3;
  return clan;
}

Bytes AwardsScenario::AwardsClanInfoBody(int64_t now) {
  return ClanScenario::ClanInfoBody(*AwardsClan(now), *ClanScenario::OwnMembers(now),
                                    *ClanScenario::OwnDiplomacy(now));
}

void AwardsScenario::OnAwardsChat(PeerExchange& exchange) {
  // Runs first so that the line gets the lobby's own chat handling before it is looked at here.
  OnChat(exchange);
  const std::optional<std::string> chat = ChatLine(exchange);
  if (!chat) return;
  const std::string& line = *chat;
  const std::string prefix = ClanScenario::kClanInfoPrefix;
  // A backward search from position 0 can match only at the start, so this is a prefix test. Other
  // chat lines end here without a failure.
  if (line.rfind(prefix, 0) != 0) return;
  if (line != prefix + std::to_string(kClanId)) {
    Fail("204.claninfo: no clan " + line.substr(prefix.size()));
    return;
  }
  exchange.Reply(kAwardsClanInfoId, AwardsClanInfoBody(SignInKnobs().serverTime));
}

void AwardsScenario::OnArrange(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const auto clanId = static_cast<int16_t>(in.U16());
  const uint16_t count = in.U16();
  // Each medal: int32 id, int16 prototype, int16 order, int64 date; the dates come back as the 123 gave them.
  const IntrusivePtr<ClanData> sent = AwardsClan(SignInKnobs().serverTime);
  for (uint32_t i = 0; i < count && !in.Failed(); ++i) {
    const int32_t id = in.I32();
    // Prototype and order are read only to reach the date; their values are not checked.
    in.U16();
    in.U16();
    const int64_t date = in.I64();
    // An entry cut short is not compared; ExpectEnd below gets the failed read.
    if (in.Failed()) break;
    const IntrusivePtr<ClanMedal> medal = sent->medals->FindById(id);
    Expect("130.date." + std::to_string(id), std::to_string(date),
           medal ? std::to_string(medal->date) : std::string("no such medal"), false);
  }
  Expect("130.clanId", std::to_string(clanId), std::to_string(kClanId), false);
  ExpectEnd(kAwardsArrangeId, in.Left(), in.Failed());
}

}  // namespace qlx::testpeer
