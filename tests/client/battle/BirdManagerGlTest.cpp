#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/Bird.h"
#include "client/battle/BirdManager.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/client/battle/DecorationFixture.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::bird_manager_gl_test {
namespace {

constexpr uint32_t kGround = 0x808080;

TEST(BirdManagerGl, ARavenAndItsShadowFlyOverTheMap) {
  QLX_REQUIRE_DISPLAY();
  // The flight follows the clock: a fake one moves on by what the frames read, not by how slow they are.
  const std::shared_ptr<FakeClock> clock = InstallFakeClock();
  clock->SetFrequency(1000);
  clock->SetTicksStep(1);
  WriteGraphConfig("1024", "768");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  {
    DecorationDraws draws;
    BattleMapView& view = BattleMapView::Instance();
    auto ground = MakeIntrusive<SceneNode>();
    VisualProperties groundLooks(4000.0f, 4000.0f, -1.0f, -1.0f);
    groundLooks.SetColor(0xFF000000u | kGround);
    ground->SetVisualProperties(groundLooks);
    view.Init(20, 20, ground);
    auto birds = MakeIntrusive<BirdManager>();
    // Spawned on (10, 10), flying to (10, 10) at the slowest; calls far ahead.
    draws.Script({10, 10, 32767, 10, 10, 0, 0});
    birds->Spawn(1, 1);
    ASSERT_EQ(birds->GetBirds().size(), 1u);
    ASSERT_TRUE(birds->GetBirds()[0]->GetBirdNode());

    std::vector<CapturedFrame> frames = FrameRunner().Run(30);
    ASSERT_EQ(frames.size(), 30u);
    const CapturedFrame& frame = frames.back();
    frame.SavePng("birds");

    // The raven's blue-black body (0x262634, a colour no other picture of the map uses), and below it
    // (170 px nearer the ground) the shadow darkening the grey.
    int64_t sumX = 0;
    int64_t sumY = 0;
    int32_t raven = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
      for (int32_t x = 0; x < frame.width; ++x) {
        if (!IsNear(frame.At(x, y), 0x262634, 4)) continue;
        sumX += x;
        sumY += y;
        ++raven;
      }
    }
    ASSERT_GT(raven, 20) << "no raven drawn";
    const int32_t cx = static_cast<int32_t>(sumX / raven);
    const int32_t cy = static_cast<int32_t>(sumY / raven);
    int32_t shadow = 0;
    for (int32_t y = cy + 130; y <= cy + 210; ++y) {
      for (int32_t x = cx - 40; x <= cx + 40; ++x) {
        const Rgb c = frame.At(x, y);
        if (c.r >= 0 && c.r < 124 && c.b < 124 && c.g > 100) ++shadow;
      }
    }
    EXPECT_GT(shadow, 10) << "no shadow under the raven at " << cx << "," << cy;
    // The ground away from both stays plain grey.
    EXPECT_TRUE(IsNear(frame.At(cx, cy - 100), kGround, 2)) << frame.At(cx, cy - 100);
  }
  Singleton<BattleMapView>::Destroy();
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::bird_manager_gl_test
