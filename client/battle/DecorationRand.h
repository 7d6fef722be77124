#pragma once

#include <cstdint>

namespace qlx {

// One draw for birds, pets and ambient sounds: 0..32767, from the program's generator.
int32_t DecorationRand();

}  // namespace qlx
