/*
 * Builds hints from text or from ready-made nodes and checks the dark frame behind them, the
 * reported size, the layer and the delayed fade-in. CreateHintNode starts from a string, while
 * CreateHintFrame takes an existing node and may return that same node or a new parent around it.
 * Callers therefore have to go on with the returned node.
 */
#include "engine/scene/text/HintNode.h"

#include "engine/scene/node/Keyframe.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {
namespace {

using HintNode = TextFixture;

// The frame under a text node: the child at z +0.01.
IntrusivePtr<SceneNode> FrameOf(const SceneNode& text) {
  for (const auto& child : text.ChildSnapshot()) {
    auto node = StaticPointerCast<SceneNode>(child);
    if (node->GetPosition()->z == 0.01f) return node;
  }
  return nullptr;
}

// Walks the whole subtree, since a frame or glyph left on another layer would be drawn apart from
// its hint.
void ExpectLayerEverywhere(const SceneNode& node, int32_t layer) {
  EXPECT_EQ(node.GetLayer(), layer);
  for (const auto& child : node.ChildSnapshot())
    ExpectLayerEverywhere(*StaticPointerCast<SceneNode>(child), layer);
}

TEST_F(HintNode, FrameAroundTheText) {
  Vector2f size;
  IntrusivePtr<SceneNode> hint = CreateHintNode(u"abc\nde", size, 0);
  ASSERT_TRUE(hint);
  // The longer line has three characters of 8, and two lines of 16 make the height. The size
  // leaves out the frame's margin.
  EXPECT_EQ(size, Vector2f(24.0f, 32.0f));
  auto frame = FrameOf(*hint);
  ASSERT_TRUE(frame);
  const VisualProperties& looks = *frame->GetVisualProperties();
  // The margin is 6 on the left and right and 5 above and below: 24 + 12 and 32 + 10. The anchors
  // shift the frame by one margin so that it surrounds the text.
  EXPECT_EQ(looks.width, 36.0f);
  EXPECT_EQ(looks.height, 42.0f);
  EXPECT_EQ(looks.anchorx, 6.0f);
  EXPECT_EQ(looks.anchory, 5.0f);
  for (uint32_t c : looks.color) EXPECT_EQ(c, 0xAA000000u);
  EXPECT_EQ(*frame->GetPosition(), Vector3f(0.0f, 0.0f, 0.01f));
  EXPECT_TRUE(frame->IsVivid());
  ExpectLayerEverywhere(*hint, 101);
  EXPECT_TRUE(hint->GetKeyframes().empty());
  // White text without shadow.
  auto lines = Lines(*hint);
  ASSERT_EQ(lines.size(), 2u);
  auto glyph = Placed(*lines[0]).at(0);
  EXPECT_EQ(glyph->GetVisualProperties()->color[0], 0xFFFFFFFFu);
  EXPECT_FALSE(glyph->GetChildren() && !glyph->GetChildren()->nodes.empty());
}

TEST_F(HintNode, SmallTextGetsNoFrame) {
  Vector2f size;
  auto text = MakeIntrusive<SceneNode>();
  auto dot = MakeIntrusive<SceneNode>();
  dot->SetVisualProperties(VisualProperties(2.0f, 8.0f, -1.0f, -1.0f));
  dot->SetPosition(Vector3f(1.0f, 4.0f, 0.0f), true);
  text->AddChild(dot);
  auto hint = CreateHintFrame(text, size, 0);
  EXPECT_EQ(hint, text);
  EXPECT_EQ(size, Vector2f(2.0f, 8.0f));
  EXPECT_FALSE(FrameOf(*text));
  ExpectLayerEverywhere(*hint, 101);
  EXPECT_FALSE(CreateHintFrame(nullptr, size, 0));
}

TEST_F(HintNode, WrapperOnlyWhenTheBoundsStartBeforeMinusOne) {
  struct Case {
    Vector3f at;
    bool wrapped;
  };
  // The quad reaches 4 to each side, so 3 starts at exactly -1 and stays unwrapped, while 2.5
  // starts at -1.5 and is wrapped. One axis is enough, as the last case shows.
  for (const Case& c : {Case{{10, 10, 0}, false}, Case{{4, 4, 0}, false}, Case{{3, 3, 0}, false},
                        Case{{2.5f, 10, 0}, true}, Case{{10, -2, 0}, true}}) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    auto text = MakeIntrusive<SceneNode>();
    auto quad = MakeIntrusive<SceneNode>();
    quad->SetVisualProperties(VisualProperties(8.0f, 8.0f, -1.0f, -1.0f));  // around its centre
    quad->SetPosition(c.at, true);
    text->AddChild(quad);
    Vector2f size;
    auto hint = CreateHintFrame(text, size, 0);
    EXPECT_EQ(hint != text, c.wrapped);
    if (c.wrapped) {
      EXPECT_EQ(text->GetParentNode(), hint.get());
      // The shift brings the bounds' start to zero on both axes: for (2.5, 10) they start at
      // (-1.5, 6), and the text moves by (1.5, -6).
      EXPECT_EQ(*text->GetPosition(), Vector3f(4.0f - c.at.x, 4.0f - c.at.y, -1.0f));
      EXPECT_EQ(hint->GetTimer(), text->GetTimer());
    }
    ExpectLayerEverywhere(*hint, 101);
  }
}

TEST_F(HintNode, DelayAddsAFadeIn) {
  Vector2f size;
  // A delay of 10 is too short to bring a fade.
  auto quick = CreateHintNode(u"ab", size, 10);
  EXPECT_TRUE(quick->GetKeyframes().empty());
  EXPECT_EQ(quick->GetAlpha(), 255);
  auto slow = CreateHintNode(u"ab", size, 500);
  EXPECT_EQ(slow->GetAlpha(), 0);
  const auto& keys = slow->GetKeyframes();
  ASSERT_EQ(keys.size(), 2u);
  // The hint stays transparent until the delay is over, then turns opaque within another 100.
  EXPECT_EQ(keys[0]->GetTime(), Now() + 500);
  EXPECT_EQ(keys[0]->GetColor(), 0x00FFFFFFu);
  EXPECT_EQ(keys[1]->GetTime(), Now() + 600);
  EXPECT_EQ(keys[1]->GetColor(), 0xFFFFFFFFu);
  // 700 is past the last key at 600, so one update must land on the final alpha.
  AdvanceTime(700);
  slow->Update();
  EXPECT_EQ(slow->GetAlpha(), 255);
}

}  // namespace
}  // namespace qlx::test
