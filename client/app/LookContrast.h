#pragma once

#include <cstdint>

namespace qlx {

// The luminance contrast of two colours as the web's accessibility guidelines define it.
class LookContrast {
 public:
  // Text below this ratio to its ground cannot be read.
  static constexpr double kLeastRatio = 3.0;
  // A disabled control's caption is dimmed on purpose, but below this it can no longer be read.
  static constexpr double kLeastDisabledRatio = 1.5;

  // The relative luminance of an sRGB colour, 0 (black) to 1 (white).
  static double Luminance(uint8_t r, uint8_t g, uint8_t b);
  // (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two: 1 to 21.
  static double Ratio(double luminance1, double luminance2);
};

}  // namespace qlx
