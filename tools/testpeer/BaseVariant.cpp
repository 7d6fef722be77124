#include "tools/testpeer/BaseVariant.h"

#include "game/model/StatManager.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/Roster.h"

namespace qlx::testpeer {

BattleScenario::Setup BaseVariant() {
  return [](BattleScenario& scenario) {
    Roster roster = Roster::Default();
    if (!roster.units.empty()) roster.units.front().skill = kBasePistolSkill;
    scenario.SetRoster(roster);
    LobbyScenario::LobbyKnobs lobby = scenario.GetLobbyKnobs();
    lobby.weaponProto = kBasePistolProto;
    lobby.weaponDurability = kBasePistolDurability;
    lobby.unitRounds = true;
    lobby.unitStats = [](size_t slot, StatManager& stats) {
      if (slot == 0) stats.skills.fill(kBasePistolSkill);
    };
    scenario.SetKnobs(lobby);
  };
}

}  // namespace qlx::testpeer
