/*
 * Finds a name's index by linear search: "gull" gives 2, "Gull" -1.
 */
#include "game/battle/BirdKind.h"

namespace qlx {

int32_t BirdKindFromName(std::string_view name) {
  for (size_t i = 0; i < BirdKindNames.size(); ++i) {
    if (BirdKindNames[i] == name) return int32_t(i);
  }
  return -1;
}

}  // namespace qlx
