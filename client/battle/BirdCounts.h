#pragma once

#include <cstdint>

namespace qlx {

// How many birds of each kind a battle map of width × height cells gets: width·height / 300, at least 1
// and at most 6, shared evenly among the kinds (fractions dropped). No kinds: none.
int32_t BirdCounts(int32_t width, int32_t height, int32_t kinds);

}  // namespace qlx
