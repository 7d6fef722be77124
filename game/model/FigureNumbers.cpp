/*
 * Converts doubles and data-file text to int32 or float with a defined result for NaN and
 * out-of-range input.
 */
#include "game/model/FigureNumbers.h"

#include <cmath>
#include <limits>

#include "engine/core/text/Parsing.h"

namespace qlx {

int32_t TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast, because casting an out-of-range double to int32 is
  // undefined behaviour.
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Halves go up: 2.5 gives 3 and -2.5 gives -2.
int32_t RoundToInt(double value) { return TruncToInt(std::floor(value + 0.5)); }

float ParseDataFloat(std::string_view text) {
  const double value = ToDouble(text);
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    return 0.0f;
  return static_cast<float>(value);
}

float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace qlx
