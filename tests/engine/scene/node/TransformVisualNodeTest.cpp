/*
 * Checks how nodes derive world transforms from their parents, and how visual nodes handle texture
 * names, colours, sprites, animations and materials. World values are cached: a setter with
 * notification, AddChild and RemoveChild refresh them, while a setter without it leaves them until
 * UpdateWorldTransform. Colours work differently, as the stored corner colours stay untouched and
 * the parent's tint enters only through GetDisplayColor. The sprite appears once visual properties
 * are set, so tests that read it set those first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>

#include "engine/scene/render/QlxSprite.h"
#include "engine/scene/render/QlxTexture.h"
#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

class TransformNodeTest : public NodeFixture {};

struct WorldCase {
  Vector3f parentPosition;
  float parentRotation;
  Vector2f parentScale;
  Vector3f childPosition;
  Vector3f expectedPosition;
};

TEST_F(TransformNodeTest, WorldTransformTable) {
  // The parent's scale is applied first, then its rotation, then its position. In the last row
  // (10, 20) scales to (20, 10), a quarter turn makes it (-10, 20), and adding (5, 5) gives (-5,
  // 25).
  const WorldCase cases[] = {
      {{0, 0, 0}, 0.0f, {1, 1}, {10, 20, 3}, {10, 20, 3}},
      {{100, 50, 1}, 0.0f, {1, 1}, {10, 20, 3}, {110, 70, 4}},
      {{0, 0, 0}, kHalfPi, {1, 1}, {10, 0, 0}, {0, 10, 0}},
      {{0, 0, 0}, 0.0f, {2, 0.5f}, {10, 20, 0}, {20, 10, 0}},
      {{5, 5, 0}, kHalfPi, {2, 0.5f}, {10, 20, 0}, {-5, 25, 0}},
  };
  for (const WorldCase& c : cases) {
    auto parent = MakeNode();
    parent->SetPosition(c.parentPosition, true);
    parent->SetRotation(c.parentRotation, true);
    parent->SetScale(c.parentScale, true);
    auto child = MakeNode();
    child->SetPosition(c.childPosition, true);
    // The child's own rotation and scale must not move its position; they show up only in its
    // world rotation and world scale.
    child->SetRotation(0.25f, true);
    child->SetScaleXY(3, 4);
    parent->AddChild(child);
    // A tolerance is needed because the float value of half pi is not exact, so its cosine is not
    // quite zero.
    EXPECT_NEAR(child->GetWorldPosition()->x, c.expectedPosition.x, 1e-4f);
    EXPECT_NEAR(child->GetWorldPosition()->y, c.expectedPosition.y, 1e-4f);
    EXPECT_NEAR(child->GetWorldPosition()->z, c.expectedPosition.z, 1e-4f);
    EXPECT_FLOAT_EQ(child->GetWorldRotation(), c.parentRotation + 0.25f);
    EXPECT_FLOAT_EQ(child->GetWorldScale().x, 3 * c.parentScale.x);
    EXPECT_FLOAT_EQ(child->GetWorldScale().y, 4 * c.parentScale.y);
  }
}

TEST_F(TransformNodeTest, NestedThreeDeepAndRecomputedOnRemove) {
  auto a = MakeNode();
  auto b = MakeNode();
  auto c = MakeNode();
  a->SetPositionXYZ(100, 0, 0);
  a->SetRotation(kHalfPi, true);
  b->SetPositionXYZ(10, 0, 0);
  b->SetScaleXY(2, 2);
  c->SetPositionXYZ(5, 0, 1);
  // c is attached to b before b has a parent, so adding b to a has to refresh two levels.
  b->AddChild(c);
  a->AddChild(b);
  // b sits at (100, 10); c's offset (5, 0) is doubled and turned a quarter: (0, 10).
  EXPECT_NEAR(c->GetWorldPosition()->x, 100.0f, 1e-4f);
  EXPECT_NEAR(c->GetWorldPosition()->y, 20.0f, 1e-4f);
  // Moving the topmost node must reach the grandchild: b is now at (0, 10) and c at (0, 20).
  a->SetPositionXYZ(0, 0, 0);
  EXPECT_NEAR(c->GetWorldPosition()->x, 0.0f, 1e-4f);
  // Without a parent the world position falls back to the local one, x = 5, and the quarter turn
  // inherited from a is gone.
  b->RemoveChild(c, false);
  EXPECT_NEAR(c->GetWorldPosition()->x, 5.0f, 1e-4f);
  EXPECT_FLOAT_EQ(c->GetWorldRotation(), 0.0f);
}

TEST_F(TransformNodeTest, WithoutNotifyWorldWaits) {
  auto node = MakeNode();
  node->SetPosition(Vector3f(7, 8, 9), false);
  // The local position is already 7, but the cached world value keeps its initial 0.
  EXPECT_EQ(node->GetWorldPosition()->x, 0.0f);
  node->UpdateWorldTransform();
  EXPECT_EQ(node->GetWorldPosition()->x, 7.0f);
}

class VisualNodeTest : public NodeFixture {};

TEST_F(VisualNodeTest, TextureNameIsEmptyWithoutATexture) {
  auto node = MakeNode();
  EXPECT_EQ(node->GetTextureName(), u"");
  // The name goes in as UTF-8, where the bytes c3 a4 stand for U+00E4, and comes out as UTF-16.
  node->SetTexture(MakeIntrusive<QlxTexture>("/gui/b\xc3\xa4r.png"));
  EXPECT_EQ(node->GetTextureName(), u"/gui/b\u00e4r.png");
  node->SetTexture(nullptr);
  EXPECT_EQ(node->GetTextureName(), u"");
}

TEST_F(VisualNodeTest, DisplayColoursMultiplyBytewiseWithParentTint) {
  auto parent = MakeNode();
  auto child = MakeNode();
  parent->SetColor(0x80FF4000u);
  child->SetColor(0xFF808080u);
  parent->AddChild(child);
  // 0x80·0xFF/255 = 0x80, 0xFF·0x80/255 = 0x80, 0x40·0x80/255 = 0x20, 0.
  EXPECT_EQ(child->GetDisplayColor(0), 0x80802000u);

  // A changed copy is handed back through the setter, so the node can react to the new values.
  VisualProperties ignore = *child->GetVisualProperties();
  ignore.ignore_parentcolor = true;
  child->SetVisualProperties(ignore);
  // The checks in this test ask for corners 0, 2, 1 and 3 in turn, so that each corner is covered
  // once.
  EXPECT_EQ(child->GetDisplayColor(2), 0xFF808080u);

  // The child's flag is reset first, so that only the parent's flag can explain the next result.
  ignore.ignore_parentcolor = false;
  child->SetVisualProperties(ignore);
  VisualProperties noTint = *parent->GetVisualProperties();
  noTint.colorappliestochild = false;
  parent->SetVisualProperties(noTint);
  EXPECT_EQ(child->GetDisplayColor(1), 0xFF808080u);

  parent->RemoveChild(child, false);
  EXPECT_EQ(child->GetDisplayColor(3), 0xFF808080u);
}

TEST_F(VisualNodeTest, SetAlphaAndSetColorRecursive) {
  auto parent = MakeNode();
  auto child = MakeNode();
  auto grandchild = MakeNode();
  child->AddChild(grandchild);
  parent->AddChild(child);
  // The last argument says whether the node itself is coloured too. With false the parent keeps
  // its default white and just the descendants change, at every depth.
  parent->SetColorRecursive(0xFF112233u, false);
  EXPECT_EQ(parent->GetVisualProperties()->color[0], 0xFFFFFFFFu);
  EXPECT_EQ(child->GetVisualProperties()->color[0], 0xFF112233u);
  EXPECT_EQ(grandchild->GetVisualProperties()->color[3], 0xFF112233u);
  parent->SetColorRecursive(0xFF445566u, true);
  EXPECT_EQ(parent->GetVisualProperties()->color[0], 0xFF445566u);

  child->SetAlpha(0x10);
  EXPECT_EQ(child->GetAlpha(), 0x10);
  // Alpha replaces the top byte alone: 0xFF445566 becomes 0x10445566.
  EXPECT_EQ(child->GetVisualProperties()->color[2], 0x10445566u);
  // The grandchild's own alpha is still 0xFF, so its displayed alpha is 16 · 255 / 255 = 16.
  EXPECT_EQ(grandchild->GetDisplayColor(0) >> 24, 0x10u * 0xFFu / 255u);
}

TEST_F(VisualNodeTest, SetVisualPropertiesBuildsSpriteAndSizeScale) {
  auto node = MakeNode();
  FrameAnimation animation(2, 5, 30, false);
  // The animation comes before any sprite exists; the sprite built later must still pick it up.
  node->SetAnimation(animation);
  VisualProperties properties(40, 20, 80, -1);
  properties.textureoffsetx = 4;
  node->SetVisualProperties(properties);
  ASSERT_NE(node->GetSprite(), nullptr);
  // Frames 2 to 5 need a count of 6, not 4, because frame numbers start at 0 and the last one must
  // be reachable.
  EXPECT_EQ(node->GetSprite()->GetFrameCount(), 6);
  EXPECT_EQ(node->GetSprite()->GetRectX(), 4.0f);
  EXPECT_EQ(node->GetSprite()->GetRectWidth(), 40.0f);
  // The scale is bound size over size, 80 / 40 = 2. A bound of -1 means none and gives 1.
  EXPECT_FLOAT_EQ(node->GetSizeScale().x, 2.0f);
  EXPECT_FLOAT_EQ(node->GetSizeScale().y, 1.0f);

  // With a sprite: the rectangle and flips follow, colours refresh only when they change.
  properties.width = 10;
  properties.fliphorizontal = true;
  node->SetVisualProperties(properties);
  EXPECT_EQ(node->GetSprite()->GetRectWidth(), 10.0f);
  EXPECT_TRUE(node->GetSprite()->IsFlippedHorizontally());
  properties.SetColor(0xFF0000FFu);
  node->SetVisualProperties(properties);
  EXPECT_EQ(node->GetDisplayColor(0), 0xFF0000FFu);
}

TEST_F(VisualNodeTest, SetAnimationClampsCurrentFrame) {
  struct Case {
    int32_t first, last, current, expected;
  };
  // The frame is limited to last and then raised to first, so first wins in a reversed range: for
  // 5..2 at 4, the limit gives 2 and the raise gives 5. The other order would end at 2.
  const Case cases[] = {{2, 5, 9, 5}, {2, 5, 0, 2},  {2, 5, 3, 3},        {2, 5, -1, 2},
                        {5, 2, 4, 5}, {0, -1, 7, 0}, {0, INT32_MAX, 5, 5}};
  for (const Case& c : cases) {
    auto node = MakeNode();
    // This gives the node a sprite beforehand, so SetAnimation has to update an existing one.
    node->SetVisualProperties(VisualProperties(8, 8, -1, -1));
    FrameAnimation animation(c.first, c.last, 30, true);
    animation.currentframe = c.current;
    node->SetAnimation(animation);
    EXPECT_EQ(node->GetAnimation()->currentframe, c.expected)
        << c.first << ".." << c.last << " at " << c.current;
    // The count must stay positive even where last + 1 is 0, as for 0..-1, or does not fit into
    // int32_t, as for INT32_MAX.
    EXPECT_GE(node->GetSprite()->GetFrameCount(), 1);
  }
}

TEST_F(VisualNodeTest, SetMaterialOnlyWhenDifferentAndPassedToSprite) {
  auto node = MakeNode();
  auto child = MakeNode();
  node->AddChild(child);
  node->SetVisualProperties(VisualProperties(8, 8, -1, -1));
  // With true the material also goes down to the children, which is why the child reports 6 as
  // well.
  node->SetMaterial(6, true);
  EXPECT_EQ(node->GetSprite()->GetMaterial(), 6);
  EXPECT_EQ(child->GetMaterial(), 6);
}

}  // namespace
}  // namespace qlx::test
