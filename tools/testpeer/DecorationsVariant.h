#pragma once

#include <cstdint>

#include "tools/testpeer/BattleScenario.h"

namespace qlx::testpeer {

inline constexpr char kDecorationsVariant[] = "decorations";
inline constexpr uint16_t kDecorationsSettingId = 5;  // "test-birds": 40 × 40, ravens and ambient sounds
inline constexpr uint16_t kPetsPlayerFlag = 0x0080;

// The variant "decorations": the default two players on the birds' setting; the own player (the first)
// carries the pets flag in its record of the battle start (505) and in the lobby's player record (105);
// right after the first turn (512) both units' places (511) at the cells the map gives them, facing 7.
// The lobby knobs are read when the variant is used: set them before.
BattleScenario::Setup DecorationsVariant();

}  // namespace qlx::testpeer
