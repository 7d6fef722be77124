/*
 * Checks the arithmetic that turns a sprite's pixel rectangle, frame and flips into texture
 * coordinates, and its pivot, rotation and scale into corner positions. Most tests call setters
 * and then read the result through GetQuad, keeping one reference that has to show later changes
 * too. Drawing tests look into the renderer's first batch instead, where Draw and Emit leave their
 * quads; Draw also places the corners in the sprite itself, while Emit must not. The fixture
 * supplies the renderer, and the last test does without one.
 */
#include "engine/scene/render/QlxSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include "engine/core/base/NextPowerOfTwo.h"
#include "tests/engine/scene/render/RendererFixture.h"

namespace qlx::test {
namespace {

class QlxSpriteTest : public RendererFixture {
 protected:
  // Sizes are rounded up to powers of two by the texture, so the tests pass powers of two. That
  // way the size given here is also the divisor of the expected coordinates.
  IntrusivePtr<QlxTexture> Sized(int32_t width, int32_t height) {
    return MakeIntrusive<QlxTexture>(width, height);
  }
};

// Zero and negative input count as 1, and exact powers stay as they are. Above 1 << 30 no larger
// power fits into int32_t, so the value comes back unchanged instead of overflowing.
TEST(QlxSpriteNextPowerOfTwo, RoundsUpToAPowerOfTwo) {
  const struct {
    int32_t n;
    int32_t expected;
  } cases[] = {{1, 1},
               {3, 4},
               {512, 512},
               {513, 1024},
               {0, 1},
               {-5, 1},
               {1 << 30, 1 << 30},
               {(1 << 30) + 1, (1 << 30) + 1},
               {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}};
  for (const auto& test : cases) EXPECT_EQ(NextPowerOfTwo(test.n), test.expected) << test.n;
}

// The start x shortens only the first row. From x 128 in a 256 wide texture, two frames of 64 fit,
// so frame 2 lands at x 0 one row down, not at x 128. With a start y of 32 that row is 32 + 64 =
// 96. Rectangles that cannot be stepped through, being narrower than a pixel or wider than the
// texture, stay where they start.
TEST_F(QlxSpriteTest, SetFrameWalksTheRowThenWrapsToTheNextRows) {
  const struct {
    const char* what;
    int32_t textureSize;  // 0: untextured
    float x, y, width, height;
    int32_t count;
    int32_t frame;
    float left, top;  // in texture pixels
  } cases[] = {
      {"frame 5 of a 64 grid", 256, 0, 0, 64, 64, 16, 5, 64, 64},
      {"frame 16 of 16 is frame 0", 256, 0, 0, 64, 64, 16, 16, 0, 0},
      {"last frame of the first row", 256, 0, 0, 64, 64, 16, 3, 192, 0},
      {"start at 128, frame 0", 256, 128, 0, 64, 64, 8, 0, 128, 0},
      {"start at 128, frame 1", 256, 128, 0, 64, 64, 8, 1, 192, 0},
      {"start at 128, frame 2 wraps", 256, 128, 0, 64, 64, 8, 2, 0, 64},
      {"start at 128, frame 3", 256, 128, 0, 64, 64, 8, 3, 64, 64},
      {"start at 128 below row 32", 256, 128, 32, 64, 64, 8, 2, 0, 96},
      {"-1 of 4 is 3", 256, 0, 0, 64, 64, 4, -1, 192, 0},
      {"frame count 0 counts as 1", 64, 16, 8, 16, 16, 0, 7, 16, 8},
      {"frame count -3 counts as 1", 64, 16, 8, 16, 16, -3, 2, 16, 8},
      {"rectangle narrower than a pixel", 64, 60, 5, 0.5f, 8, 10, 9, 60, 5},
      {"rectangle 0 wide", 64, 65, 5, 0, 8, 10, 9, 65, 5},
      {"rectangle wider than the texture", 64, 0, 0, 100, 32, 3, 1, 0, 0},
      {"untextured", 0, 0, 0, 32, 32, 4, 2, 0, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const IntrusivePtr<QlxTexture> texture =
        test.textureSize == 0 ? nullptr : Sized(test.textureSize, test.textureSize);
    // Without a texture there is no size to divide by and the coordinates stay in pixels, so
    // multiplying by 1 lets both kinds share the same checks.
    const float size = test.textureSize == 0 ? 1.0f : static_cast<float>(test.textureSize);
    QlxSprite sprite(texture, test.x, test.y, test.width, test.height);
    // The count has to be set first because SetFrame wraps the frame by it: 16 of 16 becomes 0 and
    // -1 of 4 becomes 3.
    sprite.SetFrameCount(test.count);
    sprite.SetFrame(test.frame);
    const QuadVertices& quad = sprite.GetQuad();
    EXPECT_FLOAT_EQ(quad.vertices[0].u * size, test.left);
    EXPECT_FLOAT_EQ(quad.vertices[0].v * size, test.top);
    // Vertex 2 is the corner opposite vertex 0, so these two checks prove that the frame keeps its
    // size. It may pass the texture's edge: 100 pixels of a 64 wide texture end at u 1.5625.
    EXPECT_FLOAT_EQ(quad.vertices[2].u * size, test.left + test.width);
    EXPECT_FLOAT_EQ(quad.vertices[2].v * size, test.top + test.height);
  }
}

TEST_F(QlxSpriteTest, ConstructorSetsCoordinatesAndDefaults) {
  QlxSprite sprite(Sized(64, 32), 16, 8, 32, 16);
  const QuadVertices& quad = sprite.GetQuad();
  // The corners run top left, top right, bottom right, bottom left. For the 64 × 32 texture, u
  // goes from 16 / 64 to 48 / 64 and v from 8 / 32 to 24 / 32.
  const float expected[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(quad.vertices[i].u, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(quad.vertices[i].v, expected[i][1]) << i;
    EXPECT_EQ(quad.vertices[i].color, 0xFFFFFFFFu);
  }
  // Material 2 is the one that the batch tests pair with alpha blending, so a sprite left at its
  // defaults is drawn see-through where its texture is.
  EXPECT_EQ(sprite.GetMaterial(), 2);
  EXPECT_TRUE(sprite.IsSmooth());
  EXPECT_EQ(sprite.GetFrameCount(), 1);
}

TEST_F(QlxSpriteTest, FlipsSwapCoordinatesAndSurviveFramesAndNewRectangles) {
  QlxSprite sprite(Sized(256, 256), 0, 0, 64, 64);
  sprite.SetFrameCount(16);
  sprite.SetFlip(true, false);
  const QuadVertices& quad = sprite.GetQuad();
  EXPECT_FLOAT_EQ(quad.vertices[0].u, 0.25f);
  EXPECT_FLOAT_EQ(quad.vertices[1].u, 0.0f);
  EXPECT_FLOAT_EQ(quad.vertices[0].v, 0.0f);
  // Frame 5 covers u 0.25 to 0.5. The horizontal flip is still on, so vertex 0 gets the right
  // edge, 0.5, and vertex 1 the left one.
  sprite.SetFrame(5);
  EXPECT_FLOAT_EQ(quad.vertices[0].u, 0.5f);
  EXPECT_FLOAT_EQ(quad.vertices[1].u, 0.25f);
  sprite.SetFlip(true, true);
  EXPECT_FLOAT_EQ(quad.vertices[0].v, 0.5f);
  EXPECT_FLOAT_EQ(quad.vertices[3].v, 0.25f);
  // The new rectangle replaces the frame's position but not the flips: vertex 0 now holds the far
  // corner, 128 / 256 = 0.5 on both axes.
  sprite.SetTextureRect(0, 0, 128, 128);
  EXPECT_FLOAT_EQ(quad.vertices[0].u, 0.5f);
  EXPECT_FLOAT_EQ(quad.vertices[0].v, 0.5f);
  EXPECT_FLOAT_EQ(quad.vertices[2].u, 0.0f);
  EXPECT_FLOAT_EQ(quad.vertices[2].v, 0.0f);
  // SetFlip sets a state and does not toggle: passing false twice brings back the unflipped
  // coordinates, however often the flips were set before.
  sprite.SetFlip(false, false);
  EXPECT_FLOAT_EQ(quad.vertices[0].u, 0.0f);
  EXPECT_FLOAT_EQ(quad.vertices[0].v, 0.0f);
  EXPECT_FALSE(sprite.IsFlippedHorizontally());
}

// The rectangle is remembered in pixels and divided again for each new texture: a left edge of 16
// is u 0.25 at width 64 but 0.125 at width 128. Taking the texture away leaves the bare pixel
// values, 16 and 48.
TEST_F(QlxSpriteTest, SetTextureKeepsTheRectangleInTexturePixels) {
  QlxSprite sprite(Sized(64, 64), 16, 16, 32, 32);
  sprite.SetTexture(Sized(128, 32));
  const QuadVertices& quad = sprite.GetQuad();
  EXPECT_FLOAT_EQ(quad.vertices[0].u * 128, 16.0f);
  EXPECT_FLOAT_EQ(quad.vertices[0].v * 32, 16.0f);
  EXPECT_FLOAT_EQ(quad.vertices[2].u * 128, 48.0f);
  sprite.SetTexture(nullptr);
  EXPECT_FLOAT_EQ(quad.vertices[0].u, 16.0f);
  EXPECT_FLOAT_EQ(quad.vertices[2].v, 48.0f);
  EXPECT_EQ(sprite.GetTexture(), nullptr);
}

TEST_F(QlxSpriteTest, CornerColourIsStoredWithRedAndBlueSwapped) {
  QlxSprite sprite(nullptr, 0, 0, 8, 8);
  // Corner -1 stands for all four corners, which the loop below confirms.
  sprite.SetCornerColor(0xFF102030u, -1);
  for (const Vertex& vertex : sprite.GetQuad().vertices) {
    uint8_t bytes[4];
    // The bytes are looked at in memory order: red, green, blue, alpha. Read as a little-endian
    // word, the same colour is 0xFF302010, the form compared further down.
    std::memcpy(bytes, &vertex.color, 4);
    EXPECT_EQ(bytes[0], 0x10);
    EXPECT_EQ(bytes[1], 0x20);
    EXPECT_EQ(bytes[2], 0x30);
    EXPECT_EQ(bytes[3], 0xFF);
  }
  sprite.SetCornerColor(0x80AABBCCu, 2);
  // Neither 4 nor -2 names a corner, and both calls must be ignored. Were -2 taken for all corners
  // like -1, vertex 1 would lose its first colour.
  sprite.SetCornerColor(0x00000000u, 4);
  sprite.SetCornerColor(0x00000000u, -2);
  EXPECT_EQ(sprite.GetQuad().vertices[2].color, 0x80CCBBAAu);
  EXPECT_EQ(sprite.GetQuad().vertices[1].color, 0xFF302010u);
}

// A corner is its offset from the pivot, scaled, rotated and then moved to the position. With
// pivot (10, 5), the top left offset is (-10, -5), giving (90, 195). A quarter turn maps (x, y) to
// (-y, x), so the offset becomes (5, -10) and the corner (105, 190).
TEST_F(QlxSpriteTest, DrawPlacesTheCornersAroundThePivot) {
  const float pi = std::numbers::pi_v<float>;
  const struct {
    const char* what;
    float rotation, sx, sy;
    float corners[4][2];
  } cases[] = {
      {"plain", 0, 1, 1, {{90, 195}, {130, 195}, {130, 215}, {90, 215}}},
      {"sy 0 takes sx", 0, 2, 0, {{80, 190}, {160, 190}, {160, 230}, {80, 230}}},
      {"both scales", 0, 2, 3, {{80, 185}, {160, 185}, {160, 245}, {80, 245}}},
      {"quarter turn", pi / 2, 1, 1, {{105, 190}, {105, 230}, {85, 230}, {85, 190}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    QlxSprite sprite(nullptr, 0, 0, 40, 20);
    sprite.SetPivot(10, 5);
    sprite.Draw(100, 200, test.rotation, test.sx, test.sy);
    for (int i = 0; i < 4; ++i) {
      // The tolerance is needed because the cosine of pi / 2 is not exactly 0 in float.
      EXPECT_NEAR(sprite.GetQuad().vertices[i].x, test.corners[i][0], 1e-4) << i;
      EXPECT_NEAR(sprite.GetQuad().vertices[i].y, test.corners[i][1], 1e-4) << i;
    }
  }
}

TEST_F(QlxSpriteTest, DrawSubmitsTheQuadWithTheSpritesTextureMaterialAndSmoothing) {
  const IntrusivePtr<QlxTexture> texture = Sized(16, 16);
  QlxSprite sprite(texture, 0, 0, 16, 16);
  sprite.SetMaterial(3);
  sprite.SetSmooth(false);
  sprite.Draw(10, 10, 0, 1, 1);
  sprite.DrawQuad(1, 2, 3, 4, 5, 6, 7, 8);
  const auto& records = renderer->GetBatches()[0]->GetRecords();
  // Draw and DrawQuad share texture, material, smoothing and clip, so both quads belong to one
  // record.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].quadCount, 2);
  EXPECT_EQ(records[0].texture, texture);
  EXPECT_EQ(records[0].material, 3);
  EXPECT_FALSE(records[0].smooth);
  const QuadVertices& second = renderer->GetBatches()[0]->GetQuad(1);
  EXPECT_EQ(second.vertices[3].x, 7.0f);
  EXPECT_EQ(second.vertices[3].y, 8.0f);
}

// Emitting writes the placed corners only into the batch, with the sprite's texture coordinates, colours,
// texture, material and smoothing; the sprite itself keeps the quad it had.
TEST_F(QlxSpriteTest, EmitWritesTheQuadOnlyIntoTheBatch) {
  const float pi = std::numbers::pi_v<float>;
  const IntrusivePtr<QlxTexture> texture = Sized(64, 32);
  QlxSprite sprite(texture, 16, 8, 32, 16);
  sprite.SetPivot(8, 4);
  sprite.SetCornerColor(0xFF102030u, -1);
  sprite.SetCornerColor(0x80AABBCCu, 2);
  sprite.SetMaterial(6);
  sprite.SetSmooth(false);
  // Gives the sprite's own quad corners that an Emit writing to it would visibly change. This also
  // submits quad 0 of the batch, which is why the cases below start at quad 1.
  sprite.DrawQuad(1, 2, 3, 4, 5, 6, 7, 8);
  const QuadVertices before = sprite.GetQuad();
  sprite.Emit(100, 200, 0, 2, 0);
  sprite.Emit(100, 200, pi / 2, 1, 1);
  sprite.EmitQuad(10, 20, 30, 40, 50, 60, 70, 80);
  // Comparing the bytes covers positions, texture coordinates and colours at once.
  EXPECT_EQ(std::memcmp(&sprite.GetQuad(), &before, sizeof(QuadVertices)), 0);
  const QuadBatch& batch = *renderer->GetBatches()[0];
  ASSERT_EQ(batch.GetRecords().size(), 1u);
  EXPECT_EQ(batch.GetRecords()[0].quadCount, 4);
  EXPECT_EQ(batch.GetRecords()[0].texture, texture);
  EXPECT_EQ(batch.GetRecords()[0].material, 6);
  EXPECT_FALSE(batch.GetRecords()[0].smooth);
  const struct {
    const char* what;
    int32_t quad;
    float corners[4][2];
  } cases[] = {
      {"scaled, sy 0 takes sx", 1, {{84, 192}, {148, 192}, {148, 224}, {84, 224}}},
      {"quarter turn", 2, {{104, 192}, {104, 224}, {88, 224}, {88, 192}}},
      {"corners as given", 3, {{10, 20}, {30, 40}, {50, 60}, {70, 80}}},
  };
  const float u[4] = {0.25f, 0.75f, 0.75f, 0.25f};
  const float v[4] = {0.25f, 0.25f, 0.75f, 0.75f};
  const uint32_t colors[4] = {0xFF302010u, 0xFF302010u, 0x80CCBBAAu, 0xFF302010u};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const QuadVertices& quad = batch.GetQuad(test.quad);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(quad.vertices[i].x, test.corners[i][0], 1e-4) << i;
      EXPECT_NEAR(quad.vertices[i].y, test.corners[i][1], 1e-4) << i;
      // Exact comparison works here because 0.25 and 0.75 have exact float values.
      EXPECT_EQ(quad.vertices[i].u, u[i]) << i;
      EXPECT_EQ(quad.vertices[i].v, v[i]) << i;
      EXPECT_EQ(quad.vertices[i].color, colors[i]) << i;
    }
  }
}

TEST_F(QlxSpriteTest, CopySharesTheTextureAndKeepsEveryField) {
  const IntrusivePtr<QlxTexture> texture = Sized(64, 64);
  QlxSprite sprite(texture, 0, 0, 32, 32);
  sprite.SetFlip(true, false);
  sprite.SetMaterial(6);
  const QlxSprite copy(sprite);
  EXPECT_EQ(copy.GetTexture(), texture);
  EXPECT_EQ(copy.GetMaterial(), 6);
  EXPECT_TRUE(copy.IsFlippedHorizontally());
  EXPECT_EQ(copy.GetQuad().vertices[0].u, sprite.GetQuad().vertices[0].u);
  // No IntrusivePtr owns the copy, which lives on the stack, so its count has to be 0.
  EXPECT_EQ(copy.RefCount(), 0);
}

// A plain TEST gets no fixture and so no renderer; Draw has to cope with QuadRenderer::Get
// returning null.
TEST(QlxSpriteWithoutRenderer, SubmitDoesNothing) {
  QlxSprite sprite(nullptr, 0, 0, 8, 8);
  sprite.Draw(0, 0, 0, 1, 1);
  EXPECT_EQ(QuadRenderer::Get(), nullptr);
}

}  // namespace
}  // namespace qlx::test
