#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceRepository.h"
#include "game/model/UnitOutfit.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::visual_unit_gl_test {
namespace {

// The body's frame-number block of frame 24 (standing, direction 3, class 2): green = 20 + 2 × 24.
constexpr uint32_t kFrame24 = 0xC84428;
constexpr uint32_t kShadow = 0x900000;

class VisualUnitGl : public testing::Test {
 protected:
  CapturedFrame frame;
};

TEST_F(VisualUnitGl, Draws) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("1024", "768");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  {
    BattleMapView& view = BattleMapView::Instance();
    view.Init(20, 20, nullptr);
    // The fixture figure: the body with its frame number, hair of group 5 under a hat, the sample rifle
    // and armour.
    UnitFaceRepository::Instance().SetOutfitFolderForTest("tests/client/battle/fixtures/faces/");
    UnitOutfit outfit;
    outfit.permanentElements[0] = 16;
    outfit.permanentElements[6] = 2;
    outfit.permanentElements[8] = 5;
    UnitEquipmentSummary equipment;
    equipment.weapons[0].protoId = 50001;
    equipment.armorProtoId = 10001;
    auto visual = MakeIntrusive<VisualUnit>(outfit, equipment, true);
    visual->SetShadowColor(0xFF000000u | kShadow);
    visual->MoveTo(CellPoint(10, 10), 3);
    ASSERT_EQ(2, visual->GetFace()->GetAnimationClass());
    ASSERT_EQ(24, visual->GetFace()->GetFrame());
    // Shown at once instead of fading in.
    visual->GetRoot()->ClearKeyframes();
    visual->GetRoot()->SetAlpha(255);

    std::vector<CapturedFrame> frames = FrameRunner().Run(3);
    ASSERT_EQ(frames.size(), 3u);
    frame = std::move(frames.back());
    frame.SavePng("unit_figure");

    // The frame (32 × 64) stands centred 45 pixels above the cell's point: its number block (x 12..20,
    // y 50..58 of the frame) lies 23 pixels above the point; the shadow (28 × 8) lies 3 above it.
    const Vector2f cell = view.CellToScreen(CellPoint(10, 10), true);
    for (const Vector2f at : {Vector2f(0.0f, -23.0f), Vector2f(-3.0f, -20.0f), Vector2f(3.0f, -26.0f)}) {
      const Rgb c = frame.AtFromMiddle(cell.x + at.x, cell.y + at.y);
      EXPECT_TRUE(IsNear(c, kFrame24, 3)) << at.x << "," << at.y << " " << c;
    }
    for (const Vector2f at : {Vector2f(11.0f, -3.0f), Vector2f(-11.0f, -4.0f)}) {
      const Rgb c = frame.AtFromMiddle(cell.x + at.x, cell.y + at.y);
      EXPECT_TRUE(IsNear(c, kShadow, 3)) << at.x << "," << at.y << " " << c;
    }
    // Above the hat, nothing.
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(cell.x, cell.y - 80.0f), 0x000000, 2))
        << frame.AtFromMiddle(cell.x, cell.y - 80.0f);
    visual.reset();
  }
  Singleton<BattleMapView>::Destroy();
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::visual_unit_gl_test
