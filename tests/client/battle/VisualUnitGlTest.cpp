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
// The shadow's tint where the ellipse lets about three quarters of it through.
constexpr uint32_t kShadowBesideBoots = 0x680000;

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

    // The frame (32 × 64) turns about (16, 16) 45 pixels above the cell's point: its number block (x 12..20,
    // y 47..55 of the frame) lies 7..14 pixels above the point.
    const Vector2f cell = view.CellToScreen(CellPoint(10, 10), true);
    for (const Vector2f at : {Vector2f(0.0f, -10.0f), Vector2f(-3.0f, -8.0f), Vector2f(3.0f, -13.0f)}) {
      const Rgb c = frame.AtFromMiddle(cell.x + at.x, cell.y + at.y);
      EXPECT_TRUE(IsNear(c, kFrame24, 3)) << at.x << "," << at.y << " " << c;
    }
    // The shadow (a soft ellipse of 32 × 10, 3 above the point) shows its tint beside the boots, fades toward
    // its rim and ends there.
    for (const Vector2f at : {Vector2f(-9.0f, -3.0f), Vector2f(8.0f, -3.0f)}) {
      const Rgb c = frame.AtFromMiddle(cell.x + at.x, cell.y + at.y);
      EXPECT_TRUE(IsNear(c, kShadowBesideBoots, 6)) << at.x << "," << at.y << " " << c;
    }
    const Rgb rim = frame.AtFromMiddle(cell.x - 14.0f, cell.y - 3.0f);
    EXPECT_TRUE(rim.r > 0 && rim.r < 0x40 && rim.g == 0 && rim.b == 0) << rim;
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(cell.x - 18.0f, cell.y - 3.0f), 0x000000, 2))
        << frame.AtFromMiddle(cell.x - 18.0f, cell.y - 3.0f);
    // Above the hat, nothing.
    EXPECT_TRUE(IsNear(frame.AtFromMiddle(cell.x, cell.y - 80.0f), 0x000000, 2))
        << frame.AtFromMiddle(cell.x, cell.y - 80.0f);
    visual.reset();
  }
  Singleton<BattleMapView>::Destroy();
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

// The selected unit's mark is a ring on the ground round its feet: yellow on its band, the ground (black
// here) showing through its middle and beyond its rim.
TEST_F(VisualUnitGl, TheSelectedUnitStandsInARing) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("1024", "768");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  {
    BattleMapView& view = BattleMapView::Instance();
    view.Init(20, 20, nullptr);
    auto visual = MakeIntrusive<VisualUnit>(UnitOutfit(), UnitEquipmentSummary(), true);
    visual->MoveTo(CellPoint(10, 10), 3);
    visual->GetRoot()->ClearKeyframes();
    visual->GetRoot()->SetAlpha(255);
    visual->SetSelected(true);

    std::vector<CapturedFrame> frames = FrameRunner().Run(3);
    ASSERT_EQ(frames.size(), 3u);
    frame = std::move(frames.back());
    frame.SavePng("unit_selected");

    // The ring (52 × 26 round the cell's point) has its band 19..24 pixels left and right of the point.
    const Vector2f cell = view.CellToScreen(CellPoint(10, 10), true);
    for (const Vector2f at : {Vector2f(-21.0f, 0.0f), Vector2f(21.0f, 0.0f)}) {
      const Rgb c = frame.AtFromMiddle(cell.x + at.x, cell.y + at.y);
      EXPECT_TRUE(c.r > 200 && c.g > 170 && c.b < 90) << at.x << "," << at.y << " " << c;
    }
    for (const Vector2f at : {Vector2f(0.0f, 7.0f), Vector2f(-10.0f, 4.0f), Vector2f(-30.0f, 0.0f)}) {
      const Rgb c = frame.AtFromMiddle(cell.x + at.x, cell.y + at.y);
      EXPECT_TRUE(c.r < 60 && c.g < 60 && c.b < 60) << at.x << "," << at.y << " " << c;
    }
    visual.reset();
  }
  Singleton<BattleMapView>::Destroy();
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::visual_unit_gl_test
