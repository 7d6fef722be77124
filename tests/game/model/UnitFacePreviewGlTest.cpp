/*
 * Draws the previews of three face elements in a real window and judges the result by the colours
 * of the captured pixels. The test writes the graph configuration, points the element repository
 * at flat-coloured pictures, registers the preview nodes and runs a few frames. The last frame
 * goes into the fixture, where a pixel scan turns a colour into a bounding box. Those boxes give
 * the left-to-right order, and the brim's box also gives the scale for sampling single points of
 * the hat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/window/QlxEngine.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/Display.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::unit_face_preview_gl_test {
namespace {

constexpr uint32_t kHairRed = 0xC82828;
constexpr uint32_t kBrim = 0x5A3C1E;
constexpr uint32_t kBand = 0x1E1EC8;
constexpr uint32_t kBody = 0x808080;

// The window pixels of one colour within a band of columns: their bounding box and count.
struct ColourBox {
  int32_t left = 0, top = 0, right = -1, bottom = -1, count = 0;
};

// Hair, a two-part hat and a body of the flat test pictures (fixtures/outfit/preview) previewed side by
// side on the real scene graph.
class UnitFacePreviewGl : public testing::Test {
 protected:
  // Starts from an inverted box (left at the width, right at -1), so the first match sets all four
  // edges through min and max. Without a match the box stays inverted with count 0, so check count
  // before using the edges. Column toX is excluded.
  ColourBox Find(uint32_t rgb, int32_t fromX, int32_t toX) const {
    ColourBox box{frame.width, frame.height, -1, -1, 0};
    for (int32_t y = 0; y < frame.height; ++y) {
      for (int32_t x = fromX; x < toX; ++x) {
        if (!IsNear(frame.At(x, y), rgb)) continue;
        ++box.count;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }

  CapturedFrame frame;
};

TEST_F(UnitFacePreviewGl, HairHatAndBodyDraw) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("800", "600");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  UnitFaceRepository::Instance().SetOutfitFolderForTest(std::string(kFixtures) + "/outfit/preview/");
  {
    // Holds a reference to the nodes that Register gets as raw pointers. The enclosing block ends
    // before the singletons are destroyed, so these references are gone by then.
    std::vector<IntrusivePtr<SceneNode>> previews;
    const uint16_t ids[] = {620, 830, 100};
    for (size_t i = 0; i < 3; ++i) {
      IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().Find(ids[i]);
      ASSERT_TRUE(element) << ids[i];
      IntrusivePtr<SceneNode> preview = element->BuildPreviewNode();
      ASSERT_TRUE(preview);
      // Gives x = -150, 0 and 150, so the order of ids is the order on the screen.
      preview->SetPositionXYZ(-150.0f + 150.0f * static_cast<float>(i), 0.0f, 0.0f);
      graph.Register(preview.get(), true, true);
      previews.push_back(preview);
    }
    std::vector<CapturedFrame> frames = FrameRunner().Run(3);
    ASSERT_EQ(frames.size(), 3u);
    frame = std::move(frames.back());
    frame.SavePng("face_preview");

    // Side by side from the left: the hair, the hat, the body.
    const ColourBox hair = Find(kHairRed, 0, frame.width);
    const ColourBox brim = Find(kBrim, 0, frame.width);
    const ColourBox band = Find(kBand, 0, frame.width);
    const ColourBox body = Find(kBody, 0, frame.width);
    ASSERT_GT(hair.count, 0) << "the hair's colour";
    ASSERT_GT(brim.count, 0) << "the brim";
    ASSERT_GT(band.count, 0) << "the band";
    ASSERT_GT(body.count, 0) << "the body";
    EXPECT_LT(hair.right, brim.left);
    EXPECT_LT(brim.right, body.left);

    // The brim is 64 × 12 texels from row 28, the band 32 × 16 from (16, 20): where they overlap (rows
    // 28..35, columns 16..47) frame 34 draws the band over the brim.
    const float texel = static_cast<float>(brim.right - brim.left + 1) / 64.0f;
    const auto texelX = [&](float u) { return brim.left + static_cast<int32_t>(u * texel); };
    // Rows count from 28 because the top of the brim's box is picture row 28. At one pixel per
    // texel, v = 37.5 lands 9 pixels below that top, and v = 24 lands 4 above it.
    const auto texelY = [&](float v) { return brim.top + static_cast<int32_t>((v - 28.0f) * texel); };
    EXPECT_TRUE(IsNear(frame.At(texelX(32.0f), texelY(31.5f)), kBand))
        << frame.At(texelX(32.0f), texelY(31.5f));
    EXPECT_TRUE(IsNear(frame.At(texelX(8.0f), texelY(31.5f)), kBrim))
        << frame.At(texelX(8.0f), texelY(31.5f));
    // Row 37.5 is below the band's last row, 35, so the brim shows again in the same column.
    EXPECT_TRUE(IsNear(frame.At(texelX(32.0f), texelY(37.5f)), kBrim))
        << frame.At(texelX(32.0f), texelY(37.5f));
    EXPECT_TRUE(IsNear(frame.At(texelX(32.0f), texelY(24.0f)), kBand))
        << frame.At(texelX(32.0f), texelY(24.0f));
    for (const auto& preview : previews) graph.Unregister(preview.get(), true, true, false);
  }
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::unit_face_preview_gl_test
