/*
 * Puts one weapon load into both the battle's roster and the lobby's records, so that the two
 * agree. Both entry points call GiveBaseLoads once the roster is chosen, because a later SetRoster
 * would undo its half. Knobs are read, changed and set back, which keeps the others.
 */
#include "tools/testpeer/BaseVariant.h"

#include "game/model/StatManager.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/Roster.h"

namespace qlx::testpeer {

namespace {

constexpr int64_t kBaseWeaponId = 9001;  // the lobby's first unit's weapon

}  // namespace

void GiveBaseLoads(BattleScenario& scenario) {
  LobbyScenario::LobbyKnobs lobby = scenario.GetLobbyKnobs();
  // Level 2 gives unarmed units, level 3 armed ones; the flag drives the roster and the lobby
  // alike.
  const bool unarmed = lobby.playerLevel < kBasePistolLevel;
  Roster roster = scenario.GetRoster();
  for (Roster::Unit& unit : roster.units) {
    if (unit.weapon != kBaseWeaponId) continue;
    unit.skill = kBasePistolSkill;
    if (unarmed) unit.weapon = 0;
  }
  scenario.SetRoster(roster);
  lobby.unarmedUnits = unarmed;
  lobby.weaponProto = kBasePistolProto;
  lobby.weaponDurability = kBasePistolDurability;
  lobby.unitRounds = true;
  lobby.unitStats = [](size_t slot, StatManager& stats) {
    if (slot == 0) stats.skills.fill(kBasePistolSkill);
  };
  scenario.SetKnobs(lobby);
}

BattleScenario::Setup BaseVariant() {
  return [](BattleScenario& scenario) {
    scenario.SetRoster(Roster::Default());
    GiveBaseLoads(scenario);
    BattleScenario::BattleKnobs battle = scenario.GetBattleKnobs();
    battle.moves = true;
    battle.routes = true;
    scenario.SetKnobs(battle);
  };
}

bool UseVariantWithBaseLoads(BattleScenario& scenario, const std::string& name) {
  if (!scenario.UseVariant(name)) return false;
  // The loads go on last, over whatever roster and lobby knobs the variant has set.
  GiveBaseLoads(scenario);
  return true;
}

}  // namespace qlx::testpeer
