#pragma once

#include "tools/testpeer/BattleScenario.h"

namespace qlx::testpeer {

inline constexpr char kStartVariant[] = "start";

struct StartKnobs {
  bool wrongChecksum = false;  // the battle start carries the map's check value + 1
  bool spectator = false;      // the own player (the first) watches: status 3
  bool attack = false;         // an attack: flags 0x0220, title "Bravo2", 40000 ms elapsed
};

// The variant "start": the default roster; right after the first turn (512) every unit's place (511) at its
// roster cell, facing 7.
BattleScenario::Setup StartVariant(const StartKnobs& knobs = {});

}  // namespace qlx::testpeer
