#pragma once

#include <array>
#include <cstdint>
#include <string>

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

  // floor(parameter + 0.5) in single precision, saturated at the int32 range; NaN and an index outside
  // the parameters give 0.
  int32_t GetRounded(int32_t index) const;
  // Element-wise sum; the integer arrays wrap at their width.
  void Add(const UnitStats& other);

  // One line per non-zero figure: positive lines in front of what is built so far, negative ones after
  // it; the skills follow the same rule when asked for.
  static std::u16string BuildText(const UnitStats& stats, bool coloured, bool withSkills);
};

}  // namespace qlx
