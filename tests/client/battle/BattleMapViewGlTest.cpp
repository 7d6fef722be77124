#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/CreateHealthBar.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::battle_map_view_gl_test {
namespace {

constexpr uint32_t kGround = 0x808080;
constexpr float kBarScale = 4.0f;

class BattleMapViewGl : public testing::Test {
 protected:
  CapturedFrame frame;
};

TEST_F(BattleMapViewGl, Draws) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("1024", "768");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  {
    BattleMapView& view = BattleMapView::Instance();
    // A grey ground larger than the window: the frame's black shows over it beyond the map's margin.
    auto ground = MakeIntrusive<SceneNode>();
    VisualProperties groundLooks(4000.0f, 4000.0f, -1.0f, -1.0f);
    groundLooks.SetColor(0xFF000000u | kGround);
    ground->SetVisualProperties(groundLooks);
    view.Init(20, 20, ground);
    view.HighlightArea(CellPoint(5, 5), CellPoint(8, 7));
    IntrusivePtr<SceneNode> bar = CreateHealthBar(true, 24, 2, 0.5f);
    bar->SetUniformScale(kBarScale);
    view.PlaceOnCell(CellPoint(10, 10), bar, 0, 6);

    std::vector<CapturedFrame> frames = FrameRunner().Run(3);
    ASSERT_EQ(frames.size(), 3u);
    frame = std::move(frames.back());
    frame.SavePng("battle_map_view");

    // Beyond the ten-cell margin the window's corners are black; the margin and the map show the ground.
    const float hw = static_cast<float>(frame.width) / 2.0f - 4.0f;
    const float hh = static_cast<float>(frame.height) / 2.0f - 4.0f;
    for (const Vector2f corner : {Vector2f(-hw, -hh), Vector2f(hw, -hh), Vector2f(-hw, hh), Vector2f(hw, hh)})
      EXPECT_TRUE(IsNear(frame.AtFromMiddle(corner.x, corner.y), 0x000000, 2)) << corner.x << "," << corner.y;
    const Vector2f margin = view.CellToScreen(CellPoint(10, -5), true);
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(margin.x, margin.y), kGround, 2))
        << frame.AtFromMiddle(margin.x, margin.y);
    const Vector2f outside = view.CellToScreen(CellPoint(2, 2), true);
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(outside.x, outside.y), kGround, 2))
        << frame.AtFromMiddle(outside.x, outside.y);

    // The highlight's half-transparent blue rim along the area's edge (here 3 pixels inside its left corner),
    // a fainter blue over the ground inside the area, nothing beside it.
    const Vector2f corner = view.CellToScreen(CellPoint(5, 5), true) + Vector2f(-27.0f, 0.0f);
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(corner.x, corner.y), 0x46B9DF, 8))
        << frame.AtFromMiddle(corner.x, corner.y);
    for (const CellPoint cell : {CellPoint(5, 5), CellPoint(8, 7), CellPoint(6, 6)}) {
      const Vector2f p = view.CellToScreen(cell, true);
      const Rgb c = frame.AtFromMiddle(p.x, p.y);
      EXPECT_TRUE(c.b > c.r + 10 && c.b > 0x88 && c.b < 0xB8) << cell.x << "," << cell.y << " " << c;
    }
    const Vector2f beside = view.CellToScreen(CellPoint(9, 6), true);
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(beside.x, beside.y), kGround, 2))
        << frame.AtFromMiddle(beside.x, beside.y);

    // The bar over cell (10, 10): yellow fill on the left half, black on the right, green frame around.
    const Vector2f b = view.CellToScreen(CellPoint(10, 10), true);
    const float s = kBarScale;
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(b.x - 6.0f * s, b.y), 0xFFFF00, 2))
        << frame.AtFromMiddle(b.x - 6.0f * s, b.y);
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(b.x + 6.0f * s, b.y), 0x000000, 2))
        << frame.AtFromMiddle(b.x + 6.0f * s, b.y);
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(b.x, b.y - 1.5f * s), 0x1FB013, 2))
        << frame.AtFromMiddle(b.x, b.y - 1.5f * s);
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(b.x + 12.5f * s, b.y), 0x1FB013, 2))
        << frame.AtFromMiddle(b.x + 12.5f * s, b.y);
  }
  Singleton<BattleMapView>::Destroy();
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::battle_map_view_gl_test
