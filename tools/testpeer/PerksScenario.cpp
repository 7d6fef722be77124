#include "tools/testpeer/PerksScenario.h"

#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/StatManager.h"
#include "game/model/Unit.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kPerksUnitStatsId = 110;
constexpr uint8_t kPerksBackSkillKind = 5;   // "backskill"
constexpr uint8_t kPerksDropStatsKind = 13;  // "dropunitstats"
constexpr size_t kPerksSkillCount = 12;
constexpr uint16_t kPerksMostPerks = 64;
constexpr size_t kPerksMelee = 0;
constexpr size_t kPerksPistol = 1;
constexpr size_t kPerksShotgun = 2;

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

void PerksScenario::OnUnitStats(PeerExchange& exchange) {
  // uint8 slot, int64 player id, 12 int16 skills, uint16 count, that many uint16 perk ids.
  WireReader in(exchange.BodyBytes());
  const uint8_t slot = in.U8();
  const int64_t playerId = in.I64();
  const IntrusivePtr<Unit> unit = FixtureUnit(slot, GetLobbyKnobs());
  const auto stats = MakeIntrusive<StatManager>();
  for (size_t skill = 0; skill < kPerksSkillCount; ++skill)
    stats->skills[skill] = static_cast<int16_t>(in.U16());
  const uint16_t count = in.U16();
  for (uint16_t i = 0; i < count && i < kPerksMostPerks && !in.Failed(); ++i) stats->AddPerk(in.U16());
  if (count > kPerksMostPerks) Fail("110.perks: " + std::to_string(count) + " ids");
  Expect("110.playerId", std::to_string(playerId), "0", false);
  if (!unit) Fail("110.slot: no unit " + std::to_string(slot));
  ExpectEnd(kPerksUnitStatsId, in.Left(), in.Failed());
  if (!unit || in.Failed() || in.Left() != 0) return;
  unit->stats = stats;
  WireWriter body;
  WriteUnit(body, *unit);
  exchange.Reply(kPerksUnitStatsId, body.Get());
}

}  // namespace qlx::testpeer
