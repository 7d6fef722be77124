#pragma once

#include <array>
#include <cstdint>

namespace qlx {

// A unit's effective statistics: parameters, skills and perk effects in their tables' order.
struct UnitStats {
  std::array<float, 18> parameters{};
  std::array<int16_t, 12> skills{};
  std::array<int8_t, 17> perkEffects{};

  void Clear() {
    parameters.fill(0.0f);
    skills.fill(0);
    perkEffects.fill(0);
  }
};

}  // namespace qlx
