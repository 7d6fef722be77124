#include "game/battle/HintBarFill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/HintNode.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

struct Box {
  float left, top, right, bottom;
};

Box WorldBox(const SceneNode& node) {
  const VisualProperties& p = *node.GetVisualProperties();
  const Vector3f& at = *node.GetWorldPosition();
  const float sx = node.GetWorldScale().x * node.GetSizeScale().x;
  const float sy = node.GetWorldScale().y * node.GetSizeScale().y;
  return {at.x - p.anchorx * sx, at.y - p.anchory * sy, at.x + (p.width - p.anchorx) * sx,
          at.y + (p.height - p.anchory) * sy};
}

// The text's quads as tall as the track (6 pixels), at any depth.
std::vector<const SceneNode*> Bars(const SceneNode& node) {
  std::vector<const SceneNode*> found;
  for (const auto& child : node.ChildSnapshot()) {
    const auto* scene = NodeCast<SceneNode>(child.get());
    if (scene == nullptr) continue;
    if (scene->GetVisualProperties()->height == 6.0f) found.push_back(scene);
    for (const SceneNode* below : Bars(*scene)) found.push_back(below);
  }
  return found;
}

// Hint texts in the sample font (lines 17 pixels apart) ending in the centred track line.
class HintBarFillTest : public NodeFileFixture {
 protected:
  void SetUp() override {
    NodeFileFixture::SetUp();
    Font::Load(0, "/font/sans14.xml");
    ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
  }
};

// The fill lies on the track from its left end, as long as the share of hit points, whatever the lines
// above it and however the text's children happen to be ordered; it lies on no other line.
TEST_F(HintBarFillTest, TheFillLiesOnTheTrackFromItsLeftEnd) {
  struct Case {
    const char16_t* text;
    float fill;
    Box track;  // where the track lies in the laid-out text
  };
  const Case cases[] = {
      {u"Rex\nHit points: 50 / 100\n#[*0]#{hpbar}", 61.0f, {7.0f, 34.0f, 129.0f, 40.0f}},
      {u"Bravo2 Fox Enemy\nDamage 12-20, hit chance 100%\nDamage: none\n#[*0]#{hpbar}",
       122.0f,
       {56.0f, 51.0f, 178.0f, 57.0f}},
      {u"Bravo2 Fox Enemy\nDamage 12-20, hit chance 100%\nDamage: none\n#[*0]#{hpbar}",
       0.5f,
       {56.0f, 51.0f, 178.0f, 57.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    // Many texts, so that the children's order by address differs from their order of lines.
    for (int32_t round = 0; round < 8; ++round) {
      auto text = MakeIntrusive<SceneNode>();
      ASSERT_TRUE(BuildRichText(c.text, text, 0, 0xFFFFFFFFu, -1, 0xFF000000u));
      AddHintBarFill(*text, c.fill);
      const std::vector<const SceneNode*> bars = Bars(*text);
      ASSERT_EQ(bars.size(), 2u);
      const bool fillFirst = bars[0]->GetVisualProperties()->width != 122.0f;
      const Box track = WorldBox(*bars[fillFirst ? 1 : 0]);
      const Box fill = WorldBox(*bars[fillFirst ? 0 : 1]);
      EXPECT_EQ(track.left, c.track.left);
      EXPECT_EQ(track.top, c.track.top);
      EXPECT_EQ(track.right, c.track.right);
      EXPECT_EQ(track.bottom, c.track.bottom);
      EXPECT_EQ(fill.left, c.track.left);
      EXPECT_EQ(fill.top, c.track.top);
      EXPECT_EQ(fill.right, c.track.left + c.fill);
      EXPECT_EQ(fill.bottom, c.track.bottom);
      EXPECT_LT(bars[fillFirst ? 0 : 1]->GetWorldPosition()->z,
                bars[fillFirst ? 1 : 0]->GetWorldPosition()->z)
          << "in front of the track";
      // Moved with the hint's frame, it stays on the track.
      Vector2f size;
      IntrusivePtr<SceneNode> frame = CreateHintFrame(text, size, 0);
      frame->SetPosition(Vector3f(300.0f, -200.0f, 0.0f), true);
      const Box movedTrack = WorldBox(*bars[fillFirst ? 1 : 0]);
      const Box movedFill = WorldBox(*bars[fillFirst ? 0 : 1]);
      EXPECT_EQ(movedFill.left, movedTrack.left);
      EXPECT_EQ(movedFill.top, movedTrack.top);
      EXPECT_EQ(movedFill.bottom, movedTrack.bottom);
    }
  }
}

}  // namespace
}  // namespace qlx::test
