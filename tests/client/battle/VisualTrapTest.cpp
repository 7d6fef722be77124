#include "client/battle/VisualTrap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/client/battle/MapViewFixture.h"

namespace qlx::test {
namespace {

constexpr const char* kMinePicture = "/-object/trap/placed-mine.xml";

// A 20 × 20 map view: cell (5, 7) lies at (-210, 30), cell (12, 4) at (-90, -120).
class VisualTrapTest : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    View().Init(20, 20, nullptr);
  }

  // The colour keys of the picture: (time after now, colour).
  struct Key {
    int64_t after;
    uint32_t colour;
    bool operator==(const Key&) const = default;
  };
  static std::vector<Key> ColourKeys(const SceneNode& node) {
    std::vector<Key> keys;
    for (const IntrusivePtr<Keyframe>& key : node.GetKeyframes()) {
      if (key->HasColor()) keys.push_back({key->GetTime() - node.Now(), key->GetColor()});
    }
    return keys;
  }
  static Vector3f At(const SceneNode& node) { return *node.GetPosition(); }
  // The picture's alpha after the clock moved on by ms.
  uint8_t AlphaAfter(VisualTrap& trap, int64_t ms) {
    Step(ms);
    trap.GetNode()->Update();
    return trap.GetNode()->GetAlpha();
  }
  static void PauseGame(bool paused) { Core::Instance().GetGameTimer()->Start(!paused); }
};

using VisualTrap = VisualTrapTest;

TEST_F(VisualTrap, BuiltOnTheRootOnLayerFourWithTheMarkerAbove) {
  qlx::VisualTrap trap(kMinePicture, 0xFFFFFF00u);
  const IntrusivePtr<SceneNode>& node = trap.GetNode();
  ASSERT_TRUE(node);
  EXPECT_TRUE(View().GetRoot()->HasChild(node.get()));
  EXPECT_EQ(trap.GetCell(), CellPoint(-1, -1));
  ASSERT_EQ(node->ChildSnapshot().size(), 2u) << "the picture and the marker";
  ASSERT_TRUE(trap.GetStatusNode());
  EXPECT_TRUE(node->HasChild(trap.GetStatusNode().get()));
  EXPECT_EQ(At(*trap.GetStatusNode()), Vector3f(0.0f, 0.0f, 0.2f));
  const VisualProperties& marker = *trap.GetStatusNode()->GetVisualProperties();
  for (const uint32_t corner : marker.color) EXPECT_EQ(corner, 0xFFFFFF00u);
  EXPECT_EQ(node->GetLayer(), 4);
  for (const auto& child : node->ChildSnapshot()) {
    EXPECT_EQ(static_cast<const SceneNode&>(*child).GetLayer(), 4);
    EXPECT_EQ(child->GetTimer(), Core::Instance().GetGameTimer());
  }
  EXPECT_EQ(node->GetTimer(), Core::Instance().GetGameTimer());
  EXPECT_EQ(node->GetAlpha(), 0) << "unseen before it is placed";

  trap.SetStatusColor(0xFFFF0000u);
  for (const uint32_t corner : trap.GetStatusNode()->GetVisualProperties()->color)
    EXPECT_EQ(corner, 0xFFFF0000u);
}

TEST_F(VisualTrap, CellChanges) {
  qlx::VisualTrap trap(kMinePicture, 0xFFFF0000u);
  const SceneNode& node = *trap.GetNode();
  const Vector3f origin = At(node);

  // The stored cell again: nothing.
  trap.SetCell(CellPoint(-1, -1));
  EXPECT_TRUE(ColourKeys(node).empty());
  EXPECT_EQ(At(node), origin);

  // First on the map: placed with depth -y and faded in.
  trap.SetCell(CellPoint(5, 7));
  EXPECT_EQ(At(node), Vector3f(-210.0f, 30.0f, -30.0f));
  EXPECT_EQ(ColourKeys(node), (std::vector<Key>{{800, 0xFFFFFFFFu}}));
  EXPECT_EQ(trap.GetCell(), CellPoint(5, 7));

  // The same cell starts nothing new.
  Step(100);
  trap.SetCell(CellPoint(5, 7));
  EXPECT_EQ(ColourKeys(node), (std::vector<Key>{{700, 0xFFFFFFFFu}}));

  // Another map cell is only recorded.
  trap.SetCell(CellPoint(12, 4));
  EXPECT_EQ(At(node), Vector3f(-210.0f, 30.0f, -30.0f));
  EXPECT_EQ(ColourKeys(node), (std::vector<Key>{{700, 0xFFFFFFFFu}}));
  EXPECT_EQ(trap.GetCell(), CellPoint(12, 4));

  // Off the map: fades out where it stands, replacing the running fade.
  trap.SetCell(CellPoint(-1, -1));
  EXPECT_EQ(At(node), Vector3f(-210.0f, 30.0f, -30.0f));
  EXPECT_EQ(ColourKeys(node), (std::vector<Key>{{800, 0x00FFFFFFu}}));

  // Back on a cell: placed there and faded in.
  trap.SetCell(CellPoint(12, 4));
  EXPECT_EQ(At(node), Vector3f(-90.0f, -120.0f, 120.0f));
  EXPECT_EQ(ColourKeys(node), (std::vector<Key>{{800, 0xFFFFFFFFu}}));
}

TEST_F(VisualTrap, AnyNegativeXIsOffTheMap) {
  qlx::VisualTrap trap(kMinePicture, 0xFFFF0000u);
  trap.SetCell(CellPoint(5, 7));
  trap.SetCell(CellPoint(-5, 3));
  EXPECT_EQ(At(*trap.GetNode()), Vector3f(-210.0f, 30.0f, -30.0f));
  EXPECT_EQ(ColourKeys(*trap.GetNode()), (std::vector<Key>{{800, 0x00FFFFFFu}}));
  // From there a map cell places it again.
  trap.SetCell(CellPoint(12, 4));
  EXPECT_EQ(At(*trap.GetNode()), Vector3f(-90.0f, -120.0f, 120.0f));
}

TEST_F(VisualTrap, TheFadeRunsOnGameTimeAndStopsWhileItIsPaused) {
  qlx::VisualTrap trap(kMinePicture, 0xFFFF0000u);
  // Each change is followed by a frame, which starts the fade from the colour it finds.
  trap.SetCell(CellPoint(5, 7));
  trap.GetNode()->Update();
  const uint8_t half = AlphaAfter(trap, 400);
  EXPECT_GT(half, 0x60);
  EXPECT_LT(half, 0xA0);

  PauseGame(true);
  EXPECT_EQ(AlphaAfter(trap, 5000), half);
  PauseGame(false);
  EXPECT_EQ(AlphaAfter(trap, 400), 0xFF);

  trap.SetCell(CellPoint(-1, -1));
  trap.GetNode()->Update();
  EXPECT_EQ(AlphaAfter(trap, 800), 0);
}

TEST_F(VisualTrap, TheDestructorExpiresTheNodes) {
  IntrusivePtr<SceneNode> node;
  IntrusivePtr<SceneNode> marker;
  {
    qlx::VisualTrap trap(kMinePicture, 0xFFFF0000u);
    node = trap.GetNode();
    marker = trap.GetStatusNode();
    EXPECT_TRUE(node->IsAlive());
  }
  EXPECT_FALSE(node->IsAlive());
  EXPECT_FALSE(marker->IsAlive());
}

}  // namespace
}  // namespace qlx::test
