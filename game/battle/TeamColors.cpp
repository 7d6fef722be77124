/*
 * Bounds-checks a colour index and answers nullopt instead of reading past the table.
 */
#include "game/battle/TeamColors.h"

namespace qlx {

std::optional<uint32_t> TeamColors::Find(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= kColors.size()) return std::nullopt;
  return kColors[static_cast<size_t>(index)];
}

}  // namespace qlx
