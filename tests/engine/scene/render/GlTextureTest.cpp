/*
 * Follows textures through the real GL path: decoding and upload, padding, painting on a canvas,
 * capturing the screen, unloading when idle, and images that do not decode. Each test needs a
 * display, starts the engine, draws one or more frames and then checks the read-back copy in
 * `frame`, either at single points or block against block. Since each finished frame overwrites
 * that copy, a test that compares two frames has to keep the first one itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/render/DynamicTexture.h"
#include "tests/engine/scene/render/GlRendererFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {
namespace {

constexpr const char* kSheet = "data/texture/sample/sheet.png";

class GlTextureGl : public GlRendererFixture {
 protected:
  // The unload switch is static and would otherwise stay on for the tests that run after the sweep
  // test.
  void TearDown() override { QlxTexture::SetUnloadEnabled(false); }

  // Draws a 16 × 16 image four times enlarged with its top-left corner at (x, y).
  void DrawEnlarged(const IntrusivePtr<QlxTexture>& texture, float x, float y) {
    QlxSprite sprite(texture, 0, 0, 16, 16);
    // Without smoothing each source pixel becomes a flat 4 × 4 block, so probes do not meet mixed
    // colours.
    sprite.SetSmooth(false);
    sprite.Draw(x, y, 0, 4, 4);
  }

  // Whether the w × h blocks at (x1, y1) and (x2, y2) hold the same pixels.
  ::testing::AssertionResult SameBlock(const std::vector<uint8_t>& first, int32_t x1, int32_t y1,
                                       const std::vector<uint8_t>& second, int32_t x2, int32_t y2, int32_t w,
                                       int32_t h) {
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const size_t a = (static_cast<size_t>(y1 + y) * kWidth + static_cast<size_t>(x1 + x)) * 4;
        const size_t b = (static_cast<size_t>(y2 + y) * kWidth + static_cast<size_t>(x2 + x)) * 4;
        // Only red, green and blue are compared, and a difference of 1 is let through for
        // rounding.
        for (int c = 0; c < 3; ++c) {
          if (std::abs(first[a + c] - second[b + c]) > 1) {
            return ::testing::AssertionFailure() << "differs at " << x << ", " << y;
          }
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(GlTextureGl, RgbAndPaletteImagesUploadWithTheirColours) {
  QLX_REQUIRE_DISPLAY();
  StartEngine();
  auto log = AttachRecordingLog();
  const IntrusivePtr<QlxTexture> rgb = renderer->GetTexture("data/texture/sample/rgb.png");
  const IntrusivePtr<QlxTexture> palette = renderer->GetTexture("data/texture/sample/palette.png");
  // Exactly one line, from the palette image; the RGB image must load without it.
  EXPECT_EQ(log->CountLines("QlxTexture::create_from_surface: The image is not truecolor"), 1u);
  BeginFrame();
  DrawEnlarged(rgb, 100, 100);
  DrawEnlarged(palette, 300, 100);
  EndFrame();
  SaveFrame("gl_textures");
  const struct {
    const char* what;
    int32_t x, y;
    Rgb expected;
  } probes[] = {
      {"rgb top left", 116, 116, {255, 0, 0}},        {"rgb top right", 148, 116, {0, 255, 0}},
      {"rgb bottom left", 116, 148, {0, 0, 255}},     {"rgb bottom right", 148, 148, {255, 255, 255}},
      {"palette top left", 316, 116, {0, 0, 0}},      {"palette top right", 348, 116, {255, 0, 0}},
      {"palette bottom left", 316, 148, {0, 255, 0}}, {"palette bottom right", 348, 148, {0, 0, 255}},
  };
  // Each image covers 64 × 64 on screen in four 32-pixel quarters, and the probes at offsets 16
  // and 48 hit their middles, far from the edges.
  for (const auto& probe : probes) {
    const Rgb actual = At(probe.x, probe.y);
    EXPECT_TRUE(Near(actual, probe.expected)) << probe.what << ": " << actual << " != " << probe.expected;
  }
}

TEST_F(GlTextureGl, NonPowerOfTwoImageIsPaddedWithTransparency) {
  QLX_REQUIRE_DISPLAY();
  StartEngine();
  const IntrusivePtr<QlxTexture> npot = renderer->GetTexture("data/texture/sample/npot.png");
  ASSERT_TRUE(npot);
  // The reported size is the padded one, not that of the picture in the file.
  EXPECT_EQ(npot->GetWidth(), 128);
  EXPECT_EQ(npot->GetHeight(), 64);
  BeginFrame();
  Rect(npot, 200, 200, 128, 64, 0xFFFFFFFFu, 2);
  EndFrame();
  EXPECT_TRUE(Near(At(250, 230), Rgb{30, 160, 90}));
  // Offset (99, 59) still shows the image, while offsets 110 across and 62 down lie in the
  // padding, where the grey background shows through.
  EXPECT_TRUE(Near(At(299, 259), Rgb{30, 160, 90}));
  EXPECT_TRUE(Near(At(310, 210), Rgb{128, 128, 128}));  // right of the image: transparent padding
  EXPECT_TRUE(Near(At(210, 262), Rgb{128, 128, 128}));  // below it
}

TEST_F(GlTextureGl, DynamicTexturePaintedAndDrawn) {
  QLX_REQUIRE_DISPLAY();
  StartEngine();
  DynamicTexture canvas(32, 32);
  canvas.BeginDraw();
  canvas.FillRect(0, 0xFFFF8000u, 0, 0, 16, 32);
  canvas.FillRect(0, 0xFF0080FFu, 16, 0, 16, 32);
  canvas.FillRect(2, 0x80FFFFFFu, 16, 16, 16, 16);  // blended over the lower right quarter
  canvas.EndDraw();
  BeginFrame();
  QlxSprite sprite(canvas.GetTexture(), 0, 0, 32, 32);
  sprite.SetSmooth(false);
  // At scale 2 a screen offset is twice the canvas position: the probe at (350, 150) reads canvas
  // pixel (25, 25), inside the blended quarter.
  sprite.Draw(300, 100, 0, 2, 2);
  EndFrame();
  SaveFrame("gl_textures");

  EXPECT_TRUE(Near(At(310, 130), Rgb{255, 128, 0})) << At(310, 130);
  EXPECT_TRUE(Near(At(350, 110), Rgb{0, 128, 255})) << At(350, 110);
  // The blended pixel (channels blend alike, so ARGB order works) drawn with alpha blending over the grey.
  const uint32_t stored = DynamicTexture::BlendPixel(2, 0xFF0080FFu, 0x80FFFFFFu);
  // The stored pixel is 0xC080BFFF: alpha 255 − 63 = 192, red 128, green 128 + 63 = 191, blue 255.
  // Drawing blends it a second time, with alpha 192 / 255 over grey 128, which gives about (128,
  // 175, 224).
  const double alpha = static_cast<double>(stored >> 24) / 255.0;
  const Rgb expected{Over((stored >> 16) & 0xFF, alpha, 128), Over((stored >> 8) & 0xFF, alpha, 128),
                     Over(stored & 0xFF, alpha, 128)};
  EXPECT_TRUE(Near(At(350, 150), expected)) << At(350, 150) << " != " << expected;
}

TEST_F(GlTextureGl, CapturedRegionDrawsAgainWithEqualPixels) {
  QLX_REQUIRE_DISPLAY();
  StartEngine();
  const IntrusivePtr<QlxTexture> sheet = renderer->GetTexture(kSheet);
  IntrusivePtr<QlxTexture> captured;
  // The hook runs after the last draw and before the swap, while the picture is still there to
  // capture. Screen row 100 with height 64 becomes GL row 768 − 100 − 64 = 604.
  renderer->SetBeforePresentHook([&] {
    // GL rows count from the bottom.
    captured = renderer->CaptureScreenRegion(100, kHeight - 100 - 64, 64, 64);
  });
  BeginFrame();
  Rect(sheet, 100, 100, 64, 64, 0xFFFFFFFFu, 2, 32, 32);  // a block across four cells and a mark
  EndFrame();
  ASSERT_NE(captured, nullptr);
  ASSERT_EQ(captured->GetWidth(), 64);
  // Puts the fixture's read-back in place of the capture hook. Without it `frame` would not be
  // filled for the checks below, and the hook would capture again.
  ReadBackBeforePresent();
  BeginFrame();
  Rect(sheet, 100, 100, 64, 64, 0xFFFFFFFFu, 2, 32, 32);
  Rect(captured, 400, 300, 64, 64, 0xFFFFFFFFu, 2);
  EndFrame();
  SaveFrame("gl_textures");
  // Both blocks come from the same frame, so a capture that was flipped or shifted shows up as a
  // difference.
  EXPECT_TRUE(SameBlock(frame, 100, 100, frame, 400, 300, 64, 64));
  EXPECT_FALSE(Near(At(100 + 40, 100 + 40), At(100 + 10, 100 + 10)));  // the block is not flat
}

TEST_F(GlTextureGl, TextureUnloadedBySweepComesBackWithTheSamePixels) {
  QLX_REQUIRE_DISPLAY();
  auto clock = InstallFakeClock();
  // At 1000 ticks a second one tick is one millisecond, so the clock can be advanced directly by
  // the idle limit, which is in milliseconds.
  clock->SetFrequency(1000);
  Core::Instance();
  StartEngine();
  const IntrusivePtr<QlxTexture> sheet = renderer->GetTexture(kSheet);
  BeginFrame();
  Rect(sheet, 100, 100, 256, 256, 0xFFFFFFFFu, 2);
  EndFrame();
  // A copy, because the next EndFrame overwrites `frame`.
  const std::vector<uint8_t> before = frame;
  QlxTexture::SetUnloadEnabled(true);
  clock->Advance(QlxTexture::kIdleLimitMs + 1);
  // The timer has to take up the advanced clock before the sweep, so that the sheet counts as
  // idle, by one millisecond more than the limit.
  Core::Instance().GetSystemTimer()->Update();
  renderer->SweepTextures();
  // The GL name is gone but the texture object is still held, and drawing it below has to bring
  // the image back under a name.
  ASSERT_EQ(sheet->GetGLTexture(), 0u);
  EXPECT_EQ(renderer->GetRenderStats().unloadedTextures, 1);
  BeginFrame();
  Rect(sheet, 100, 100, 256, 256, 0xFFFFFFFFu, 2);
  EndFrame();
  SaveFrame("gl_textures");
  EXPECT_NE(sheet->GetGLTexture(), 0u);
  EXPECT_TRUE(SameBlock(before, 100, 100, frame, 100, 100, 256, 256));
}

TEST_F(GlTextureGl, ImagesThatDoNotDecodeGiveTexturesWithoutGlNameThatDrawUnbound) {
  QLX_REQUIRE_DISPLAY();
  StartEngine();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bad";
  std::filesystem::create_directories(folder);
  std::string png;
  {
    SDL_RWops* file = SDL_RWFromFile("data/texture/sample/sheet.png", "rb");
    ASSERT_NE(file, nullptr);
    png.resize(static_cast<size_t>(SDL_RWsize(file)));
    SDL_RWread(file, png.data(), 1, png.size());
    SDL_RWclose(file);
  }
  const struct {
    // One case breaks off in the middle of a real PNG, after a valid start, and the other is no
    // image from its first byte.
    const char* name;
    std::string bytes;
  } cases[] = {{"truncated.png", png.substr(0, png.size() / 2)}, {"text.png", "not an image at all"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string path = (folder / test.name).string();
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    SDL_RWwrite(out, test.bytes.data(), 1, test.bytes.size());
    // Closed before GetTexture opens the same path, so that the bytes are written out by then.
    SDL_RWclose(out);
    const IntrusivePtr<QlxTexture> texture = renderer->GetTexture(path);
    // The caller still gets a texture object, only without GL name and surface, so failure shows
    // in these two and not in a null pointer.
    EXPECT_EQ(texture->GetGLTexture(), 0u);
    EXPECT_EQ(texture->GetSurface(), nullptr);
    BeginFrame();
    Rect(texture, 100, 100, 64, 64, 0xFFFFFFFFu, 2);
    Rect(nullptr, 300, 100, 64, 64, 0xFFFF0000u, 2);
    EndFrame();
    EXPECT_TRUE(Near(At(332, 132), Rgb{255, 0, 0}));  // the frame goes on after the unbound quad
    // A second request gives the same object, so the failed texture stays cached under its path.
    EXPECT_EQ(renderer->GetTexture(path), texture);
  }
}

}  // namespace
}  // namespace qlx::test
