#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qlx {

// The 14 ARGB colours of the players' colour bytes (or of team numbers where a rule says so), shared by
// traps, markers, the player list and battle messages.
class TeamColors {
 public:
  static constexpr std::array<uint32_t, 14> kColors = {
      0xFF00FF00u, 0xFF2C95FEu, 0xFFFFCC00u, 0xFFFE7474u, 0xFF66FFFFu, 0xFFCCCCCCu, 0xFFFF66FFu,
      0xFFB4B401u, 0xFF0CFEB5u, 0xFF9933FFu, 0xFFFF0099u, 0xFF709A96u, 0xFF2525FEu, 0xFFE3FF1Eu};

  // The colour of an index; none outside 0..13 (the bytes come from the server unchecked).
  static std::optional<uint32_t> Find(int32_t index);
};

}  // namespace qlx
