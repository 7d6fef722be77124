/*
 * Draws quads through the real engine and compares pixels of the finished frame with values worked
 * out by hand for each material. StartEngine opens the window, BeginFrame clears and lays a grey
 * 128 background, the quads follow, and EndFrame flushes, at which point the fixture reads the
 * picture back. Probes may be taken only after EndFrame, because they look into that copy.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/render/GlRendererFixture.h"

namespace qlx::test {
namespace {

constexpr const char* kSheet = "data/texture/sample/sheet.png";
constexpr const char* kWhite = "data/texture/sample/white.png";

class GlQuadGl : public GlRendererFixture {};

TEST_F(GlQuadGl, MaterialsColoursAndClipDrawAsTheirFormulasSay) {
  QLX_REQUIRE_DISPLAY();
  StartEngine();
  const IntrusivePtr<QlxTexture> sheet = renderer->GetTexture(kSheet);
  const IntrusivePtr<QlxTexture> white = renderer->GetTexture(kWhite);
  ASSERT_NE(sheet->GetGLTexture(), 0u);
  ASSERT_NE(white->GetGLTexture(), 0u);

  BeginFrame();
  Rect(nullptr, 50, 50, 100, 100, 0xFFFF0000u, 2);         // untextured red
  // The last two arguments choose the cell's corner: with 64-pixel cells, four to a row, (128, 64)
  // is column 2 of row 1, so cell 6.
  Rect(sheet, 200, 50, 64, 64, 0xFFFFFFFFu, 2, 128, 64);   // cell 6 of the sheet
  Rect(white, 300, 50, 64, 64, 0xFF204060u, 0);            // additive
  Rect(sheet, 400, 50, 64, 64, 0x80102030u, 3, 128, 128);  // texture + colour, cell 10
  Rect(sheet, 500, 50, 64, 64, 0xFFFFFFFFu, 6, 64, 128);   // grey, cell 9
  Rect(nullptr, 600, 50, 64, 64, 0xFF0000FFu, 2);          // ARGB blue corners
  renderer->SetClipRect(700, 300, 50, 50);
  Rect(nullptr, 650, 250, 150, 150, 0xFF00FF00u, 2);  // green, scissored
  renderer->SetClipRect(0, 0, 0, 0);
  EndFrame();
  SaveFrame("gl_quads");

  // Alpha 0x80 as a fraction. For the texture + colour quad red is 20 + 16 = 36, blended over grey
  // as 36 × 0.502 + 128 × 0.498, about 82.
  const double half = 128.0 / 255.0;
  const struct {
    const char* what;
    int32_t x, y;
    Rgb expected;
  } probes[] = {
      {"background", 10, 10, {128, 128, 128}},
      {"untextured red", 100, 100, {255, 0, 0}},
      {"sheet cell", 240, 90, {250, 140, 20}},
      {"additive", 332, 82, {0x20 + 128, 0x40 + 128, 0x60 + 128}},
      {"texture + colour",
       440,
       90,
       {Over(20 + 16, half, 128), Over(110 + 32, half, 128), Over(90 + 48, half, 128)}},
      {"grey", 540, 90, {189, 189, 189}},
      {"blue corners read back blue", 632, 82, {0, 0, 255}},
      {"inside the clip", 725, 325, {0, 255, 0}},
      {"in the quad left of the clip", 680, 325, {128, 128, 128}},
      {"in the quad above the clip", 725, 280, {128, 128, 128}},
      {"in the quad below the clip", 725, 375, {128, 128, 128}},
  };
  for (const auto& probe : probes) {
    const Rgb actual = At(probe.x, probe.y);
    EXPECT_TRUE(Near(actual, probe.expected)) << probe.what << ": " << actual << " != " << probe.expected;
  }
  // Eight quads are drawn, background included, and one merge leaves 7.
  EXPECT_EQ(renderer->GetRenderStats().drawRecords, 7);  // the red quad merges with the background
}

TEST_F(GlQuadGl, SecondFrameAfterAnEmptyOneDrawsTheSame) {
  QLX_REQUIRE_DISPLAY();
  StartEngine();
  renderer->ResetBatches();
  renderer->ClearFrame();
  renderer->FlushBatches();
  // Black, since this frame was cleared but got no background quad.
  EXPECT_TRUE(Near(At(500, 400), Rgb{0, 0, 0}));
  BeginFrame();
  Rect(nullptr, 10, 10, 20, 20, 0xFFFFFFFFu, 2);
  EndFrame();
  EXPECT_TRUE(Near(At(20, 20), Rgb{255, 255, 255}));
  EXPECT_TRUE(Near(At(500, 400), Rgb{128, 128, 128}));
}

}  // namespace
}  // namespace qlx::test
