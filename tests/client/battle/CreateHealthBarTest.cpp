/*
 * Checks the node tree built for a health bar: a root with a frame, a background and a fill. The
 * fill's width and colour follow the health fraction, while the other two depend on the bar's size
 * alone. Parts are found by depth, and an upright bar keeps the same inner layout and only turns
 * its root.
 */
#include "client/battle/CreateHealthBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"

namespace qlx::test {
namespace {

// The bar's parts by their z (children may be kept in draw order): 0 frame, 1 background, 2 fill.
const SceneNode& BarPartOf(const IntrusivePtr<SceneNode>& root, size_t i) {
  // Exact float comparison works only while these literals match the depths the bar is built with.
  // The index must be 0 to 2. A missing part fails the test, and the root is returned just to have
  // a valid reference.
  const float z[] = {-10.0f, -10.1f, -10.2f};
  for (const auto& child : root->ChildSnapshot()) {
    const auto& node = static_cast<const SceneNode&>(*child);
    if (node.GetPosition()->z == z[i]) return node;
  }
  ADD_FAILURE() << "no part at z " << z[i];
  return static_cast<const SceneNode&>(*root);
}

TEST(CreateHealthBar, FillFollowsTheFraction) {
  struct Case {
    float fraction;
    float width;
    uint32_t color;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Colours change at the bounds: 0.32 is still red, 0.33 already yellow and 0.66 already green.
  // Fractions outside 0 to 1 are clamped, so 1.7 fills all 24, and NaN counts as empty.
  const Case cases[] = {{0.5f, 12.0f, 0xFFFFFF00u},          {0.32f, 24.0f * 0.32f, 0xFFFF3300u},
                        {0.33f, 24.0f * 0.33f, 0xFFFFFF00u}, {0.66f, 24.0f * 0.66f, 0xFFBFF354u},
                        {1.0f, 24.0f, 0xFFBFF354u},          {1.7f, 24.0f, 0xFFBFF354u},
                        {-0.2f, 0.0f, 0xFFFF3300u},          {nan, 0.0f, 0xFFFF3300u}};
  for (const Case& c : cases) {
    const IntrusivePtr<SceneNode> bar = CreateHealthBar(true, 24, 2, c.fraction);
    ASSERT_EQ(bar->ChildSnapshot().size(), 3u);
    const VisualProperties* fill = BarPartOf(bar, 2).GetVisualProperties();
    EXPECT_FLOAT_EQ(fill->width, c.width) << c.fraction;
    EXPECT_FALSE(std::isnan(fill->width));
    EXPECT_EQ(fill->height, 2.0f);
    EXPECT_EQ(fill->color[0], c.color) << c.fraction;
    EXPECT_EQ(fill->color[3], c.color) << c.fraction;
  }
}

TEST(CreateHealthBar, FrameBackgroundAndFillAreStackedFromTheLeft) {
  const IntrusivePtr<SceneNode> bar = CreateHealthBar(true, 24, 2, 0.5f);
  const SceneNode& frame = BarPartOf(bar, 0);
  const SceneNode& background = BarPartOf(bar, 1);
  const SceneNode& fill = BarPartOf(bar, 2);
  // The frame adds one pixel on each side: 24 + 2 wide and 2 + 2 high.
  EXPECT_EQ(frame.GetVisualProperties()->width, 26.0f);
  EXPECT_EQ(frame.GetVisualProperties()->height, 4.0f);
  EXPECT_EQ(frame.GetVisualProperties()->anchorx, 13.0f);
  EXPECT_EQ(frame.GetVisualProperties()->color[0], 0xFF1FB013u);
  EXPECT_EQ(*frame.GetPosition(), Vector3f(0.0f, 0.0f, -10.0f));
  EXPECT_EQ(background.GetVisualProperties()->width, 24.0f);
  EXPECT_EQ(background.GetVisualProperties()->anchorx, 12.0f);
  EXPECT_EQ(background.GetVisualProperties()->color[2], 0xFF000000u);
  EXPECT_EQ(*background.GetPosition(), Vector3f(0.0f, 0.0f, -10.1f));
  EXPECT_EQ(fill.GetVisualProperties()->anchorx, 0.0f);
  EXPECT_EQ(fill.GetVisualProperties()->anchory, 1.0f);
  // With anchor 0 at x = -24 / 2 the left edge stays put; at half health the fill covers -12 to 0.
  EXPECT_EQ(*fill.GetPosition(), Vector3f(-12.0f, 0.0f, -10.2f));
  EXPECT_EQ(*bar->GetRotation(), 0.0f);
}

TEST(CreateHealthBar, UprightBarIsTheSameBarRotated) {
  const IntrusivePtr<SceneNode> bar = CreateHealthBar(false, 40, 4, 0.25f);
  EXPECT_FLOAT_EQ(*bar->GetRotation(), -std::numbers::pi_v<float> / 2.0f);
  EXPECT_EQ(BarPartOf(bar, 0).GetVisualProperties()->width, 42.0f);
  EXPECT_EQ(BarPartOf(bar, 0).GetVisualProperties()->height, 6.0f);
  // Width is still measured along the unrotated bar: 40 * 0.25 = 10, starting at -40 / 2 = -20.
  EXPECT_FLOAT_EQ(BarPartOf(bar, 2).GetVisualProperties()->width, 10.0f);
  EXPECT_EQ(*BarPartOf(bar, 2).GetPosition(), Vector3f(-20.0f, 0.0f, -10.2f));
}

}  // namespace
}  // namespace qlx::test
