#pragma once

#include "tools/testpeer/BattleScenario.h"

namespace qlx::testpeer {

inline constexpr char kResultsVariant[] = "results";

// The variant "results": no battle; after the lobby's pushes the result of a battle (502: won, 2 killed,
// 1 lost, damage 120 taken and 340 given, 1500 experience, 125000 ms, bonus bits 3 and 13, 40 money; two
// player rows) and at once the location's player list (201). The own player is at level 1 with 1000
// experience; the other lobby knobs keep their defaults.
BattleScenario::Setup ResultsVariant();

// The result the variant sends.
Bytes ResultsVariantBody();

}  // namespace qlx::testpeer
