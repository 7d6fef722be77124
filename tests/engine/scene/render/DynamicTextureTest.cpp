/*
 * Checks a canvas that is painted in memory between BeginDraw and EndDraw and sent to GL when
 * drawing ends. The blend arithmetic is tested first as a pure function, then the tests paint real
 * canvases and read the stored surface back. A canvas has a requested size, which limits painting,
 * and a real size, which the surface has. The last tests cover calls in the wrong order, a canvas
 * that cannot be locked, and the single upload.
 */
#include "engine/scene/render/DynamicTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/engine/scene/render/RendererFixture.h"

namespace qlx::test {
namespace {

class DynamicTextureTest : public RendererFixture {
 protected:
  // The stored pixel (vertex byte order) at (x, y).
  static uint32_t Pixel(const DynamicTexture& canvas, int32_t x, int32_t y) {
    const SDL_Surface* surface = canvas.GetTexture()->GetSurface();
    uint32_t pixel = 0;
    // Rows are stepped by the pitch, which may exceed width × 4, and the bytes are copied out so
    // that no alignment is assumed.
    std::memcpy(&pixel, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    return pixel;
  }
  // Walks the real size and not the requested one, so paint that spilled into the padding would be
  // counted as well.
  static int32_t CountSet(const DynamicTexture& canvas) {
    int32_t count = 0;
    for (int32_t y = 0; y < canvas.GetRealHeight(); ++y) {
      for (int32_t x = 0; x < canvas.GetRealWidth(); ++x) count += Pixel(canvas, x, y) != 0 ? 1 : 0;
    }
    return count;
  }
};

TEST(DynamicTextureBlend, ModesFollowTheBlendTable) {
  const struct {
    const char* what;
    int32_t mode;
    uint32_t previous, color, expected;
  } cases[] = {
      {"mode 0 replaces", 0, 0xFF646464u, 0x80C8C8C8u, 0x80C8C8C8u},
      {"unknown mode 7 acts as 0", 7, 0xFF646464u, 0x80C8C8C8u, 0x80C8C8C8u},
      {"negative mode acts as 0", -1, 0xFF646464u, 0x80C8C8C8u, 0x80C8C8C8u},
      {"mode 1 over a transparent pixel", 1, 0x00646464u, 0x80C8C8C8u, 0x80C8C8C8u},
      // A = 128 + 127 × 255 / 255 = 255; (200 × 128 + 127 × 100 × 255 / 255) / 255 = 150
      {"mode 1 over an opaque pixel", 1, 0xFF646464u, 0x80C8C8C8u, 0xFF969696u},
      // A = 0 + 255 × 128 / 255 = 128; (0 + 255 × 100 × 128 / 255) / 128 = 100
      {"mode 1 with a transparent colour", 1, 0x80646464u, 0x00C8C8C8u, 0x80646464u},
      {"mode 1 channels stay apart", 1, 0xFF000000u, 0xFF0A141Eu, 0xFF0A141Eu},
      {"mode 2 over a transparent pixel", 2, 0x00646464u, 0x80C8C8C8u, 0x80C8C8C8u},
      // alpha 255 + (128 − 255) × 128 / 255 = 255 − 63 = 192; 100 + 100 × 128 / 255 = 150
      {"mode 2 over an opaque pixel", 2, 0xFF646464u, 0x80C8C8C8u, 0xC0969696u},
      // 200 + (0 − 200) × 128 / 255 = 200 − 100 = 100 (truncated toward zero)
      {"mode 2 toward a darker colour", 2, 0xFFC8C8C8u, 0x80000000u, 0xC0646464u},
      {"mode 3 multiplies", 3, 0x80646464u, 0xFFFFFFFFu, 0x80646464u},
      {"mode 3 per channel", 3, 0xFF804020u, 0x80FF8040u, 0x80802008u},
      {"mode 3 on a fresh canvas", 3, 0x00000000u, 0xFFFFFFFFu, 0x00000000u},
  };
  // Mode 3 as an example: 0xFF804020 times 0x80FF8040 gives alpha 255 × 128 / 255 = 128, red 128 ×
  // 255 / 255 = 128, green 64 × 128 / 255 = 32 and blue 32 × 64 / 255 = 8, each truncated, hence
  // 0x80802008.
  for (const auto& test : cases) {
    EXPECT_EQ(DynamicTexture::BlendPixel(test.mode, test.previous, test.color), test.expected) << test.what;
  }
}

TEST_F(DynamicTextureTest, DrawPixelStoresTheColourWithRedAndBlueSwapped) {
  DynamicTexture canvas(3, 3);
  EXPECT_EQ(canvas.GetRealWidth(), 4);
  canvas.BeginDraw();
  // The colour is given as ARGB but stored as the bytes R, G, B, A, so 0xFF102030 must lie in
  // memory as 10 20 30 FF.
  canvas.DrawPixel(0, 1, 2, 0xFF102030u);
  uint8_t bytes[4];
  const uint32_t pixel = Pixel(canvas, 1, 2);
  std::memcpy(bytes, &pixel, 4);
  EXPECT_EQ(bytes[0], 0x10);
  EXPECT_EQ(bytes[1], 0x20);
  EXPECT_EQ(bytes[2], 0x30);
  EXPECT_EQ(bytes[3], 0xFF);
  // A fresh canvas is all zero, and multiplying by white leaves it zero.
  canvas.DrawPixel(3, 0, 0, 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(canvas, 0, 0), 0u);
  canvas.EndDraw();
}

TEST_F(DynamicTextureTest, PointsOutsideTheRequestedSizeAreIgnored) {
  DynamicTexture canvas(3, 3);
  canvas.BeginDraw();
  const struct {
    int32_t x, y;
  } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {1 << 30, 1 << 30}, {-2147483647 - 1, 0}};
  // The surface is 4 pixels wide, so x = 3 would land in real memory and only the check against
  // the requested 3 stops it. At 1 << 30 the byte offset x × 4 no longer fits 32 bits, so such
  // points must be refused before any offset is computed.
  for (const auto& point : outside) canvas.DrawPixel(0, point.x, point.y, 0xFFFFFFFFu);
  EXPECT_EQ(CountSet(canvas), 0);
  canvas.EndDraw();
}

TEST_F(DynamicTextureTest, FillRectClipsNegativeOriginsAndTakesTheWholeCanvasForEmptySizes) {
  const struct {
    const char* what;
    int32_t x, y, width, height;
    int32_t painted;
  } cases[] = {
      {"inside", 1, 1, 2, 2, 4},
      {"zero size is the real size, cut to the requested", 0, 0, 0, -4, 10 * 5},
      {"negative origin counts as 0 without shrinking", -5, -5, 3, 3, 9},
      {"clipped at the right edge", 8, 0, 100, 1, 2},
      {"far outside", 1 << 30, 1 << 30, 1 << 30, 1 << 30, 0},
      {"huge size", 0, 0, 2147483647, 2147483647, 10 * 5},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    DynamicTexture canvas(10, 5);
    canvas.BeginDraw();
    // From x = 8 with width 100 only columns 8 and 9 remain, so 2 pixels. An origin of -5 moves to
    // 0 and keeps the full 3 × 3, so 9. In the far case x + width is 2 to the power 31, which
    // would overflow an int32 sum.
    canvas.FillRect(0, 0xFF0000FFu, test.x, test.y, test.width, test.height);
    EXPECT_EQ(CountSet(canvas), test.painted);
    canvas.EndDraw();
  }
}

TEST_F(DynamicTextureTest, MisuseLogsTheErrorLinesAndDrawsNothing) {
  DynamicTexture canvas(4, 4);
  canvas.DrawPixel(0, 0, 0, 0xFFFFFFFFu);
  canvas.FillRect(0, 0xFFFFFFFFu, 0, 0, 2, 2);
  canvas.EndDraw();
  canvas.BeginDraw();
  canvas.BeginDraw();
  // FillRect reports under DrawPixel's name and once per call, not once per pixel: one line from
  // each of the two calls makes 2.
  EXPECT_EQ(log->CountLines("DynamicTexture::DrawPixel: BeginDraw() required!"), 2u);
  EXPECT_EQ(log->CountLines("DynamicTexture::EndDraw: BeginDraw required!"), 1u);
  EXPECT_EQ(log->CountLines("DynamicTexture::BeginDraw: EndDraw required!"), 1u);
  EXPECT_EQ(CountSet(canvas), 0);
  // The refused second BeginDraw did not nest, so a single EndDraw brings the lock state back to
  // 0.
  canvas.EndDraw();
  EXPECT_EQ(canvas.GetTexture()->GetLockState(), 0);
}

TEST_F(DynamicTextureTest, EmptyCanvasFailsToBeginAndStaysUsable) {
  DynamicTexture canvas(0, 0);
  canvas.BeginDraw();
  EXPECT_EQ(log->CountLines("DynamicTexture::BeginDraw: Failed"), 1u);
  EXPECT_FALSE(canvas.IsDrawing());
  EXPECT_EQ(canvas.GetTexture()->GetLockState(), 0);
  // The failed attempt must have released its lock; otherwise this one would stop at the texture's
  // "already locked" message and not reach the same failure again.
  canvas.BeginDraw();
  EXPECT_EQ(log->CountLines("DynamicTexture::BeginDraw: Failed"), 2u);
  EXPECT_EQ(log->CountLines("QlxTexture::Lock: already locked: 2"), 0u);
}

TEST_F(DynamicTextureTest, EndDrawUploadsOnce) {
  DynamicTexture canvas(16, 16);
  canvas.BeginDraw();
  canvas.FillRect(0, 0xFF336699u, 0, 0, 16, 16);
  // Painting changes only the surface in memory; nothing goes to GL until EndDraw.
  EXPECT_TRUE(Calls("glTexImage2D").empty());
  canvas.EndDraw();
  const auto uploads = Calls("glTexImage2D");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0]->args[2], GL_RGBA);
  ASSERT_EQ(uploads[0]->data.size(), 16u * 16u * 4u);
  // The first byte is red and the third blue, matching the RGBA format of the upload.
  EXPECT_EQ(uploads[0]->data[0], 0x33);
  EXPECT_EQ(uploads[0]->data[2], 0x99);
  EXPECT_NE(canvas.GetTexture()->GetGLTexture(), 0u);
  // The surface outlives the upload, next to the new GL name.
  EXPECT_NE(canvas.GetTexture()->GetSurface(), nullptr);
}

}  // namespace
}  // namespace qlx::test
