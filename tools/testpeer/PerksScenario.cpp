/*
 * Checks the unit records a client sends while spending skill and perk points, and answers them
 * from fixture data. The constructor installs knobs whose callback fills each unit's starting
 * skills, then a handler that parses a 110, reports every deviation and sends the unit back with
 * the skills and perks just received. Nothing received is stored, so each answer depends on the
 * knobs and that one request. UseAdminKnob adds a chat handler that sends a foreign player's card,
 * and makes the 110 handler accept that player's id without answering.
 */
#include "tools/testpeer/PerksScenario.h"

#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/Experience.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Unit.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/PlayerCardScenario.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kPerksUnitStatsId = 110;
constexpr uint8_t kPerksBackSkillKind = 5;   // "backskill"
constexpr uint8_t kPerksDropStatsKind = 13;  // "dropunitstats"
constexpr size_t kPerksSkillCount = 12;
// Caps the ids read from one record, so a wrong count cannot drive a long loop.
constexpr uint16_t kPerksMostPerks = 64;
constexpr size_t kPerksMelee = 0;
constexpr size_t kPerksPistol = 1;
constexpr size_t kPerksShotgun = 2;
constexpr uint16_t kPerksChatId = 204;
constexpr uint16_t kPerksCardId = 107;
constexpr uint16_t kPerksAdminFlag = 0x80;
constexpr char16_t kPerksWhoisForeign[] = u"/whois Bravo2";

}  // namespace

PerksScenario::PerksScenario(uint16_t authPort, uint16_t gamePort) : LobbyScenario(authPort, gamePort) {
  SetKnobs(PerksKnobs());
  OnRequest(kPerksUnitStatsId, [this](PeerExchange& exchange) { OnUnitStats(exchange); });
}

PerksScenario::~PerksScenario() = default;

LobbyScenario::LobbyKnobs PerksScenario::PerksKnobs() {
  LobbyKnobs knobs;
  knobs.playerLevel = kPerksLevel;
  knobs.abilities = {{kPerksBackSkillKind, 1}, {kPerksDropStatsKind, 1}};
  knobs.unitStats = &PerksUnitStats;
  return knobs;
}

void PerksScenario::PerksUnitStats(size_t slot, StatManager& stats) {
  stats.skills[kPerksMelee] = 4;
  if (slot < 2) {
    stats.skills[kPerksShotgun] = 4;
    stats.AddPerk(1);
    stats.AddPerk(2);
    return;
  }
  stats.skills[kPerksPistol] = 2;
  stats.AddPerk(12);
}

// Changes a copy of the current knobs and stores it back, so the settings made by the constructor
// stay. Setting admin_ is what lets OnUnitStats accept player 78; before this call that id is
// reported as a deviation.
void PerksScenario::UseAdminKnob() {
  LobbyKnobs knobs = GetLobbyKnobs();
  knobs.playerFlags = static_cast<uint16_t>(knobs.playerFlags | kPerksAdminFlag);
  SetKnobs(knobs);
  admin_ = true;
  OnRequest(kPerksChatId, [this](PeerExchange& exchange) { OnAdminChat(exchange); });
}

void PerksScenario::ForeignUnitStats(size_t slot, StatManager& stats) {
  if (slot != 0) return;
  stats.skills[kPerksMelee] = 4;
  stats.skills[kPerksShotgun] = 3;
  stats.AddPerk(1);
  stats.AddPerk(2);
}

Bytes PerksScenario::ForeignCardBody() {
  Player shown;
  shown.id = kForeignPlayerId;
  shown.nick = "Bravo2";
  shown.level = kPerksLevel;
  // The experience the level starts at, so that the card's gauge and the perks page agree with the level.
  const GameSettings& settings = GameSettings::Instance();
  shown.statistics[0] = ExperienceForLevel(kPerksLevel, settings.e_base, settings.e_factor);
  shown.flags = 0x8010;
  shown.times = {};
  return PlayerCardScenario::PlayerCardBody(shown, {"Rex", "Kit", "Max"}, PlayerCardScenario::CardTail{},
                                            &ForeignUnitStats);
}

// Runs the lobby's own chat handling first, then parses the body again with a fresh reader. The
// text must match as a whole: "/whois Bravo2x" gets no card.
void PerksScenario::OnAdminChat(PeerExchange& exchange) {
  OnChat(exchange);
  WireReader in(exchange.BodyBytes());
  // Read only to move on to the text behind it.
  in.Str();
  const std::u16string text = in.WStr();
  if (!in.Failed() && text == kPerksWhoisForeign) exchange.Reply(kPerksCardId, ForeignCardBody());
}

void PerksScenario::OnUnitStats(PeerExchange& exchange) {
  // uint8 slot, int64 player id, 12 int16 skills, uint16 count, that many uint16 perk ids.
  WireReader in(exchange.BodyBytes());
  const uint8_t slot = in.U8();
  const int64_t playerId = in.I64();
  const bool foreign = admin_ && playerId == kForeignPlayerId;
  const IntrusivePtr<Unit> unit = FixtureUnit(slot, GetLobbyKnobs());
  const auto stats = MakeIntrusive<StatManager>();
  // The cast keeps the bits, so a sent 0xFFFF becomes -1.
  for (size_t skill = 0; skill < kPerksSkillCount; ++skill)
    stats->skills[skill] = static_cast<int16_t>(in.U16());
  const uint16_t count = in.U16();
  for (uint16_t i = 0; i < count && i < kPerksMostPerks && !in.Failed(); ++i) stats->AddPerk(in.U16());
  // With a count of 70, 64 ids are read and 12 bytes stay behind, so the record also gets no
  // answer.
  if (count > kPerksMostPerks) Fail("110.perks: " + std::to_string(count) + " ids");
  if (!foreign) Expect("110.playerId", std::to_string(playerId), "0", false);
  if (!unit) Fail("110.slot: no unit " + std::to_string(slot));
  ExpectEnd(kPerksUnitStatsId, in.Left(), in.Failed());
  // Comes after all the checks, so one bad record can report several deviations and a foreign one
  // is still checked.
  if (foreign || !unit || in.Failed() || in.Left() != 0) return;
  unit->stats = stats;
  WireWriter body;
  WriteUnit(body, *unit);
  exchange.Reply(kPerksUnitStatsId, body.Get());
}

}  // namespace qlx::testpeer
