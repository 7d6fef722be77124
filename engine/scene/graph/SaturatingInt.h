#pragma once

#include <cstdint>

namespace qlx {

// v converted to int32, clamped to the int32 range; NaN gives 0.
int32_t SaturateToInt32(double v);
// floor(v + 0.5), saturated.
int32_t RoundToInt32(double v);
// trunc(v), saturated.
int32_t TruncToInt32(double v);

}  // namespace qlx
