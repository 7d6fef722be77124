/*
 * Checks which pointer positions hit a component in three situations: a sized rectangle around a
 * node, a component without a node, and a node with a clip region. The size and centre offset
 * belong to the component, while the position comes from its node. The tables probe points just
 * inside, on and just outside the borders, because the plain rectangle leaves its edges out and
 * the clip region includes them.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::hit_test_test {
namespace {

class HitTest : public GuiFixture {
 protected:
  // A 10 × 10 hit rectangle on a node at (100, 50), centre offset (2, 0).
  IntrusivePtr<GUIComponent> Placed() {
    LoadText(Layout(R"(<component><name>box</name><width>10</width><height>10</height><xcenter>2</xcenter>
                       <event><name>create</name><node><position><x>100</x><y>50</y></position></node></event>
                       </component>)"));
    IntrusivePtr<GUIComponent> box = Find("box");
    // Works out the world position from the layout's (100, 50); no frame runs here that would do
    // it before HitTest needs it.
    box->GetNode()->UpdateWorldTransform();
    return box;
  }
};

TEST_F(HitTest, StrictlyInsideTheRectangle) {
  IntrusivePtr<GUIComponent> box = Placed();
  // The centre is 100 + 2 = 102 across and 50 down, with half a size of 5. So x must lie strictly
  // between 97 and 107 and y between 45 and 55.
  const struct {
    int32_t x;
    int32_t y;
    bool hit;
  } cases[] = {
      {102, 50, true}, {106, 50, true}, {98, 50, true},   {107, 50, false}, {97, 50, false},
      {102, 54, true}, {102, 46, true}, {102, 55, false}, {102, 45, false}, {0, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(box->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(HitTest, WithoutANodeAroundTheOrigin) {
  auto loose = MakeIntrusive<GUIComponent>();
  loose->SetWidth(10);
  loose->SetHeight(6);
  // Half sizes are 5 and 3 around (0, 0): (4, 2) is inside, while x = 5 or y = 3 lies on an edge
  // and misses.
  const struct {
    int32_t x;
    int32_t y;
    bool hit;
  } cases[] = {{0, 0, true}, {4, 2, true}, {5, 0, false}, {-4, -2, true}, {0, 3, false}, {0, -3, false}};
  for (const auto& c : cases) EXPECT_EQ(loose->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  // With no width there is no inside, so even the centre misses.
  loose->SetWidth(0);
  EXPECT_FALSE(loose->HitTest(0, 0));
}

TEST_F(HitTest, ARealClipRectangleCountsItsEdges) {
  IntrusivePtr<GUIComponent> box = Placed();
  // The region is relative to the node at 100, without the centre offset: it spans 99 to 103, both
  // included. 98 and 104 would hit the plain rectangle but are cut off.
  box->GetNode()->SetClipRegion(-1.0f, -10.0f, 3.0f, 10.0f);
  const struct {
    int32_t x;
    bool hit;
  } cases[] = {{98, false}, {99, true}, {102, true}, {103, true}, {104, false}};
  for (const auto& c : cases) EXPECT_EQ(box->HitTest(c.x, 50), c.hit) << c.x;
  // This region does not count as a real clip rectangle: 98 lies outside its span of 100 to 101,
  // yet it hits by the plain rule because it is above 97.
  box->GetNode()->SetClipRegion(0.0f, -10.0f, 1.0f, 10.0f);
  EXPECT_TRUE(box->HitTest(98, 50));
}

}  // namespace
}  // namespace qlx::test::hit_test_test
