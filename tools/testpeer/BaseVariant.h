#pragma once

#include <cstdint>

#include "tools/testpeer/BattleScenario.h"

namespace qlx::testpeer {

inline constexpr uint16_t kBasePistolProto = 58001;
inline constexpr int16_t kBasePistolDurability = 120;
inline constexpr int16_t kBasePistolSkill = 6;  // what the pistol asks of its holder

// The variant "base": the default roster with a squad its level-3 player may take into a battle. The first
// unit's weapon 9001 (weapon slot 1 and backpack) is the pistol 58001, which weighs 2 of the 4 weight points
// of level 3, with the rounds of the knob unitRounds; the unit has every skill at the pistol's 6 in the
// lobby's record and the battle's. The other lobby knobs stay as they are: lobby knobs set after the variant
// start from GetLobbyKnobs() to keep these.
BattleScenario::Setup BaseVariant();

}  // namespace qlx::testpeer
