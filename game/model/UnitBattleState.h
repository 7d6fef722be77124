#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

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

// The 18-byte record: int16 hp, float value, int8 move, int8 common, then the ailments. The state changes
// only when the whole record was read; a short one sets the stream's flag.
bool ReadUnitBattleState(const IntrusivePtr<BaseFile>& file, UnitBattleState& state);
// The ailments alone: float shock, int16 poison, float blind.
bool ReadUnitAilments(const IntrusivePtr<BaseFile>& file, UnitBattleState& state);

}  // namespace qlx
