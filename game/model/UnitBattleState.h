#pragma once

#include <cstdint>

namespace qlx {

// A battle unit's changing state as the server sends it: hit points, a value carried for the battle,
// the two pools of action points and the ailments (shock and blindness are fractions).
struct UnitBattleState {
  int16_t hitPoints = 0;
  float battleValue = 0.0f;
  int8_t moveActionPoints = 0;
  int8_t commonActionPoints = 0;
  float shock = 0.0f;
  int16_t poison = 0;
  float blind = 0.0f;
};

}  // namespace qlx
