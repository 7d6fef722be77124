#pragma once

#include "tools/testpeer/BattleScenario.h"

namespace qlx::testpeer {

inline constexpr char kTutorialVariant[] = "tutorial";

// The variant "tutorial": the lobby is entered and the battle started right after the sign-in, without
// requests (knobs enterAtOnce and startAtOnce), as a tutorial game
// (type 0) on setting 3: the own player 77 with three units on the script's unit cells (2, 2), (3, 2) and
// (2, 3) against player 88 with one unit "manikin" on the first dummy's cell (17, 3); nobody watches. The
// first turn is the own one, and right after it every unit's place (511). The journal keeps what the client
// sends (501, 503, 509).
BattleScenario::Setup TutorialVariant();

}  // namespace qlx::testpeer
