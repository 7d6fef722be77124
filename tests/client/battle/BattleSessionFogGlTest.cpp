#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/VisualMap.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/Map.h"
#include "game/battle/ViewZone.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::battle_session_fog_gl_test {
namespace {

constexpr uint32_t kGround = 0x808080;

// The last of a few frames with the view moved so that the cell is in the window's middle.
CapturedFrame FrameCentredOn(qlx::BattleMapView& view, CellPoint cell) {
  view.SetViewOffset(Vector2f(0.0f, 0.0f) - view.CellToScreen(cell, false));
  std::vector<CapturedFrame> frames = FrameRunner().Run(3);
  EXPECT_EQ(frames.size(), 3u);
  return frames.empty() ? CapturedFrame() : std::move(frames.back());
}

TEST(BattleSessionFogGl, Draws) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("1024", "768");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  {
    qlx::BattleMapView& view = qlx::BattleMapView::Instance();
    auto ground = MakeIntrusive<SceneNode>();
    VisualProperties groundLooks(4000.0f, 4000.0f, -1.0f, -1.0f);
    groundLooks.SetColor(0xFF000000u | kGround);
    ground->SetVisualProperties(groundLooks);
    view.Init(20, 20, ground);

    // An optic sees around (10, 10); the two outer rows and columns are dangerous.
    BattleSession& session = BattleSession::Instance();
    auto map = MakeIntrusive<Map>(20, 20);
    map->GetGround().Fill(0);
    session.visualMap = MakeIntrusive<VisualMap>(map);
    session.dangerZoneDepth = 2;
    session.opticViewZones = {ViewZone{CellPoint(10, 10), CellPoint(10, 10), 3}};
    session.RebuildFog(false);
    ASSERT_TRUE(session.fogDirty);
    ASSERT_EQ(session.visibilityMatrix->At(10, 10) != 0, true);

    // Far outside the map the frame's outer band is opaque black.
    const CapturedFrame band = FrameCentredOn(view, CellPoint(-12, 10));
    EXPECT_TRUE(IsNear(band.AtFromMiddle(0.0f, 0.0f), 0x000000, 2)) << band.AtFromMiddle(0.0f, 0.0f);

    const CapturedFrame frame = FrameCentredOn(view, CellPoint(10, 10));
    frame.SavePng("fog");
    // The seen, safe cell shows the ground; an unseen safe cell is darkened by 0x77 black.
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(0.0f, 0.0f), kGround, 2)) << frame.AtFromMiddle(0.0f, 0.0f);
    const Vector2f unseen = view.CellToScreen(CellPoint(5, 10), true);
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(unseen.x, unseen.y), 0x444444, 4))
        << frame.AtFromMiddle(unseen.x, unseen.y);
    // An unseen danger cell: 0x66 of red over the ground.
    const Vector2f danger = view.CellToScreen(CellPoint(0, 10), true);
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(danger.x, danger.y), 0xB34D4D, 4))
        << frame.AtFromMiddle(danger.x, danger.y);
    session.visualMap = nullptr;
    session.opticViewZones.clear();
    session.dangerZoneDepth = 0;
  }
  Singleton<qlx::BattleMapView>::Destroy();
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::battle_session_fog_gl_test
