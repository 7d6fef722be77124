#pragma once

#include <cstdint>
#include <string>

#include "tools/testpeer/BattleScenario.h"

namespace qlx::testpeer {

inline constexpr uint16_t kBasePistolProto = 58001;
inline constexpr int16_t kBasePistolDurability = 120;
inline constexpr int16_t kBasePistolSkill = 6;  // what the pistol asks of its holder
inline constexpr int16_t kBasePistolLevel = 3;  // the player level the loads are made for

// The variant "base": the default roster with a squad its level-3 player may take into a battle (the loads of
// GiveBaseLoads), played as the play scenario's battle: the battle knobs moves and routes (setting 4, the own
// unit at (4, 4), every unit's place right after the first turn, walks answered step by step; MovesKnob.h).
// The other lobby and battle knobs stay as they are: knobs set after the variant start from GetLobbyKnobs()
// and GetBattleKnobs() to keep these.
BattleScenario::Setup BaseVariant();

// The base variant's loads on the roster and lobby knobs the scenario has: the lobby's weapon 9001 (weapon
// slot 1 of the first unit and its backpack) is the pistol 58001, which weighs 2 of the 4 weight points of
// level 3, with the rounds of the knob unitRounds; the first unit has every skill at the pistol's 6 in the
// lobby's record, and so has every roster unit that holds 9001 in the battle's. A player below level 3, the
// level the loads are made for, gets units that carry nothing (the knob unarmedUnits), in the battle's record
// too.
void GiveBaseLoads(BattleScenario& scenario);

// Runs the named variant with the base variant's loads, as the stand-alone peer does, so that the level-3
// host of a created game may start it whatever the variant; false for an unknown name.
bool UseVariantWithBaseLoads(BattleScenario& scenario, const std::string& name);

}  // namespace qlx::testpeer
