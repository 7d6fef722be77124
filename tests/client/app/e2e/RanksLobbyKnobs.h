#pragma once

#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test {

// A lobby whose ratings have rows: "Alpha1" at level 10 leads clan 45 on an activated account, with seven
// random battles' credit and the rating tables pushed.
inline testpeer::LobbyScenario::LobbyKnobs RanksLobbyKnobs() {
  testpeer::LobbyScenario::LobbyKnobs knobs;
  knobs.playerLevel = 10;
  knobs.clanId = 45;
  knobs.clanRole = 7;
  knobs.autobattleCredit = 7;
  knobs.accountFlags = 0x03;
  knobs.ranks = true;
  return knobs;
}

}  // namespace qlx::test
