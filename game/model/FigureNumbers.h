#pragma once

#include <cstdint>
#include <string_view>

namespace qlx {

// The one way item figures turn floats into integers: NaN gives 0 and values beyond the int32 range
// saturate, so a later 16-bit truncation wraps a defined value.
int32_t TruncToInt(double value);
// floor(value + 0.5), then as TruncToInt.
int32_t RoundToInt(double value);
// A float of a data file: decimal text as the C library reads it; not numeric, non-finite, or beyond
// the float range gives 0.
float ParseDataFloat(std::string_view text);
// The value, or 0 when it is not finite.
float FiniteOrZero(float value);

}  // namespace qlx
