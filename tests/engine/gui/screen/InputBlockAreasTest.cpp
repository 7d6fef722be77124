/*
 * Checks the rectangles that keep input from reaching screens other than their owner. An area is
 * added for an owner screen and then asked about with another screen and a point. It goes away
 * when the owner removes its areas or is destroyed. The second test also counts the entries in the
 * shared instance.
 */
#include "engine/gui/screen/InputBlockAreas.h"

#include <gtest/gtest.h>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/Screen.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::input_block_areas_test {
namespace {

using InputBlockAreas = GuiFixture;

TEST_F(InputBlockAreas, AnAreaBlocksEveryScreenButItsOwner) {
  auto owner = MakeIntrusive<TestScreen>();
  auto other = MakeIntrusive<TestScreen>();
  EXPECT_TRUE(IsOutsideInputBlockAreas(*other, Vector2f(0, 0)));
  // The larger corner comes first here, so the blocked range must not depend on the order of the
  // corners.
  AddInputBlockArea(*owner, Vector2f(10, 10), Vector2f(-10, -10));
  struct Case {
    Vector2f point;
    bool outside;
  };
  // Points on the edge are blocked, with a small tolerance: 0.00009 beyond the edge still counts
  // as inside, 0.0002 does not.
  const Case cases[] = {
      {{0, 0}, false},       {{10, -10}, false}, {{-10.00009f, 0}, false},
      {{10.0002f, 0}, true}, {{0, 10.5f}, true}, {{-11, -11}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOutsideInputBlockAreas(*other, c.point), c.outside) << c.point.x << ", " << c.point.y;
    EXPECT_TRUE(IsOutsideInputBlockAreas(*owner, c.point));
  }
  RemoveInputBlockAreas(*owner);
  EXPECT_TRUE(IsOutsideInputBlockAreas(*other, Vector2f(0, 0)));
}

TEST_F(InputBlockAreas, ADestroyedScreensAreasAreGone) {
  auto closing = MakeIntrusive<TestScreen>();
  auto staying = MakeIntrusive<TestScreen>();
  AddInputBlockArea(*closing, Vector2f(-100, -100), Vector2f(100, 100));
  AddInputBlockArea(*closing, Vector2f(200, 200), Vector2f(300, 300));
  AddInputBlockArea(*staying, Vector2f(-400, -300), Vector2f(-300, -200));
  ASSERT_FALSE(IsOutsideInputBlockAreas(*staying, Vector2f(0, 0)));
  // Dropping the reference must remove both areas of this screen and leave the one of the other.
  closing.reset();
  EXPECT_TRUE(IsOutsideInputBlockAreas(*staying, Vector2f(0, 0)));
  EXPECT_TRUE(IsOutsideInputBlockAreas(*staying, Vector2f(250, 250)));
  ASSERT_EQ(qlx::InputBlockAreas::Instance().GetAreas().size(), 1u);
  auto later = MakeIntrusive<TestScreen>();
  EXPECT_FALSE(IsOutsideInputBlockAreas(*later, Vector2f(-350, -250)));
}

}  // namespace
}  // namespace qlx::test::input_block_areas_test
