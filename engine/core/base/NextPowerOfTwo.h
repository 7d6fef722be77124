#pragma once

#include <cstdint>

namespace qlx {

// The smallest power of two 2^i (i from 0 to 30) that is at least n; n itself above 2^30.
int32_t NextPowerOfTwo(int32_t n);

}  // namespace qlx
