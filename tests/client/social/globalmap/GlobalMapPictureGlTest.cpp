#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/app/ClientModelHooks.h"
#include "client/social/globalmap/GlobalMapStorage.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/Display.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::global_map_picture_gl_test {
namespace {

constexpr uint32_t kDeepWater = 0x142878;
constexpr uint32_t kGrass1 = 0x3CA03C;
constexpr uint32_t kGrass2 = 0x50AA32;
constexpr float kScale = 0.5f;
// The sample map's middle, cell (8, 6), drawn at the window's middle.
constexpr float kMiddleX = 675.0f;
constexpr float kMiddleY = -44.0f;

// The sample global map with border 4 at half size on the real scene graph, the sample areas labelled
// for a player of level 1.
class GlobalMapPictureGl : public testing::Test {
 protected:
  // The window pixel of a picture point.
  Rgb AtPicture(float x, float y) const {
    return frame.At(frame.width / 2 + static_cast<int32_t>(std::lround((x - kMiddleX) * kScale)),
                    frame.height / 2 + static_cast<int32_t>(std::lround((y - kMiddleY) * kScale)));
  }
  // The picture point of a cell's middle.
  static float CellX(int32_t x, int32_t y) { return static_cast<float>((x + y + 1) * 45); }
  static float CellY(int32_t x, int32_t y) { return static_cast<float>((y - x) * 22); }

  CapturedFrame frame;
};

TEST_F(GlobalMapPictureGl, TheSampleMapDraws) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("1024", "768");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  UseSampleLanguage();
  Font::Load(0, "/sample/font/block8x16.xml");
  ModelHooksRegistry::Set(std::make_shared<ClientModelHooks>());
  LocationManager::ResetForTest("data/preset/locations.xml");
  {
    auto viewer = MakeIntrusive<Player>(0, "Viewer");
    viewer->level = 1;
    GlobalMapStorage::Labels labels;
    IntrusivePtr<SceneNode> picture = GlobalMapStorage::Instance().BuildMapNode(4, labels, viewer);
    ASSERT_TRUE(picture);
    picture->SetUniformScale(kScale);
    picture->SetPositionXYZ(-kMiddleX * kScale, -kMiddleY * kScale, 0.0f);
    graph.Register(picture.get(), true, true);
    std::vector<CapturedFrame> frames = FrameRunner().Run(3);
    ASSERT_EQ(frames.size(), 3u);
    frame = std::move(frames.back());
    frame.SavePng("global_map");

    // Deep water in the left border column, grass on area 1's cell (3, 4) beside its picture.
    EXPECT_TRUE(IsNear(AtPicture(CellX(-4, 6), CellY(-4, 6)), kDeepWater))
        << AtPicture(CellX(-4, 6), CellY(-4, 6));
    const Rgb grass = AtPicture(CellX(3, 4) - 25.0f, CellY(3, 4));
    EXPECT_TRUE(IsNear(grass, kGrass1) || IsNear(grass, kGrass2)) << grass;

    // Area 1's label: white ink around its cell, centred 15 below the cell's middle.
    ASSERT_TRUE(labels.count(1));
    const std::vector<IntrusivePtr<HierarchyNode>> label = labels[1]->ChildSnapshot();
    ASSERT_EQ(label.size(), 1u);
    const auto* text = NodeCast<SceneNode>(label[0].get());
    Vector2f min;
    Vector2f max;
    text->GetBounds(min, max, true, false);
    // The bounds are in window pixels, at the picture's scale.
    EXPECT_NEAR(text->GetPosition()->x + (min.x + max.x) * 0.5f / kScale, 0.0f, 1.0f);
    EXPECT_NEAR(text->GetPosition()->y + (min.y + max.y) * 0.5f / kScale, 15.0f, 1.0f);
    int32_t ink = 0;
    for (float dy = -40.0f; dy <= 60.0f; dy += 1.0f) {
      for (float dx = -120.0f; dx <= 120.0f; dx += 1.0f) {
        const Rgb c = AtPicture(CellX(3, 4) + dx, CellY(3, 4) + dy);
        ink += c.r > 240 && c.g > 240 && c.b > 240 ? 1 : 0;
      }
    }
    EXPECT_GT(ink, 20);
    graph.Unregister(picture.get(), true, true, false);
  }
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::global_map_picture_gl_test
