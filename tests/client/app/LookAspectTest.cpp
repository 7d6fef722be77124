/*
 * Checks a factor for how far a drawn box's shape is from its region's: 1.0 means the same shape,
 * and larger values mean a stronger distortion, whether too wide or too tall.
 */
#include "client/app/LookAspect.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qlx::test::look_aspect_test {
namespace {

struct OffCase {
  const char* name;
  int32_t drawnWidth;
  int32_t drawnHeight;
  float regionWidth;
  float regionHeight;
  double off;
};

class LookAspectOff : public testing::TestWithParam<OffCase> {};

// The drawn box may hold a pixel more on each side than the picture: the size within it nearest the region's
// shape counts.
TEST_P(LookAspectOff, MeasuresHowFarTheDrawnShapeIsFromTheRegions) {
  const OffCase& c = GetParam();
  EXPECT_NEAR(LookAspect::Off(c.drawnWidth, c.drawnHeight, c.regionWidth, c.regionHeight), c.off, 0.001);
}

// The region 60 by 8 has shape 7.5. A 24 by 24 box may count as 24 by 23, and 7.5 / (24 / 23) is
// 7.1875. A 60 by 16 box counts as 60 by 15, shape 4, giving 1.875. A box 1 wide could shrink to
// nothing, so it yields 1.0.
INSTANTIATE_TEST_SUITE_P(Cases, LookAspectOff,
                         testing::Values(OffCase{"AtItsShape", 60, 8, 60.0f, 8.0f, 1.0},
                                         OffCase{"AtHalfItsSize", 30, 4, 60.0f, 8.0f, 1.0},
                                         OffCase{"AtHalfItsSizeOffThePixelGrid", 31, 5, 60.0f, 8.0f, 1.0},
                                         OffCase{"SquashedIntoASquare", 24, 24, 60.0f, 8.0f, 7.1875},
                                         OffCase{"TwiceAsTall", 60, 16, 60.0f, 8.0f, 1.875},
                                         OffCase{"ASquareDrawnWide", 40, 20, 16.0f, 16.0f, 1.95},
                                         OffCase{"ATooSmallBoxJudgesNothing", 1, 24, 60.0f, 8.0f, 1.0}),
                         [](const testing::TestParamInfo<OffCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qlx::test::look_aspect_test
