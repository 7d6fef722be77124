/*
 * Turns 8-bit sRGB colours into luminances and compares two of them, reading the channel curve
 * from a table.
 */
#include "client/app/LookContrast.h"

#include <algorithm>
#include <cmath>

namespace qlx {

namespace {

// The linear value of each sRGB channel value.
struct LinearTable {
  double values[256];
  LinearTable() {
    for (int32_t i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      values[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
  }
};

double Linear(uint8_t channel) {
  // Built once, at the first call; an 8-bit channel cannot index past its 256 entries.
  static const LinearTable table;
  return table.values[channel];
}

}  // namespace

double LookContrast::Luminance(uint8_t r, uint8_t g, uint8_t b) {
  return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double LookContrast::Ratio(double luminance1, double luminance2) {
  // Sorting first makes the argument order irrelevant: black and white give 1.05 / 0.05 = 21.
  const double lighter = std::max(luminance1, luminance2);
  const double darker = std::min(luminance1, luminance2);
  return (lighter + 0.05) / (darker + 0.05);
}

}  // namespace qlx
