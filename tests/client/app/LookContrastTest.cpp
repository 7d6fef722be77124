/*
 * Checks the luminance of a colour and the contrast ratio of two luminances against known values,
 * from black on white down to two close greys.
 */
#include "client/app/LookContrast.h"

#include <gtest/gtest.h>

namespace qlx::test::look_contrast_test {
namespace {

TEST(LookContrast, FollowsTheGuidelinesFormula) {
  EXPECT_DOUBLE_EQ(LookContrast::Luminance(0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(LookContrast::Luminance(255, 255, 255), 1.0);
  // Pure green weighs 0.7152, pure blue 0.0722; 0x80 grey is 0.2158605.
  EXPECT_NEAR(LookContrast::Luminance(0, 255, 0), 0.7152, 1e-9);
  EXPECT_NEAR(LookContrast::Luminance(0, 0, 255), 0.0722, 1e-9);
  EXPECT_NEAR(LookContrast::Luminance(128, 128, 128), 0.2158605, 1e-6);
  // Both luminances get 0.05 added before dividing, so 1.05 / 0.05 gives 21 and black can't cause
  // a division by zero.
  EXPECT_DOUBLE_EQ(LookContrast::Ratio(1.0, 0.0), 21.0);
  // The lighter value goes on top whichever argument it is, so the ratio doesn't fall below 1.
  EXPECT_DOUBLE_EQ(LookContrast::Ratio(0.0, 1.0), 21.0);
  EXPECT_DOUBLE_EQ(LookContrast::Ratio(0.2, 0.2), 1.0);
  // Grey 0x80 on black: 5.317; 0x38 on 0x20: 1.390.
  EXPECT_NEAR(LookContrast::Ratio(LookContrast::Luminance(128, 128, 128), 0.0), 5.317, 1e-3);
  EXPECT_NEAR(LookContrast::Ratio(LookContrast::Luminance(0x38, 0x38, 0x38),
                                  LookContrast::Luminance(0x20, 0x20, 0x20)),
              1.390, 1e-3);
}

}  // namespace
}  // namespace qlx::test::look_contrast_test
