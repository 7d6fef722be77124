/*
 * Reads a size text as a plain number or as a rounded share of a reference length.
 */
#include "engine/scene/repository/ParseSize.h"

#include <cmath>

#include "engine/core/text/Parsing.h"

namespace qlx {

float ParseSize(std::string_view text, float reference) {
  if (text.empty()) return 0.0f;
  if (text.front() == '%') {
    const double fraction = ToDouble(text.substr(1));
    // Halves round up: "%0.25" of 1022 is 255.5, which gives 256.
    return static_cast<float>(std::floor(fraction * static_cast<double>(reference) + 0.5));
  }
  return static_cast<float>(ToDouble(text));
}

}  // namespace qlx
