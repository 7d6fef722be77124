#include "client/battle/BuildMapHintText.h"

#include <gtest/gtest.h>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/HintNode.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {
namespace {

// The block font (8 × 16 glyphs) in slot 1, where map texts are laid out.
class BuildMapHintText : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    Font::Load(1, kBlockFont);
  }
};

// A text over the map stands on the pointer hints' dark plate, wider and taller than its line by the
// hint's padding, so the light ground of the map shows through no letter.
// The plate: the one untextured node of the hint background's colour, at any depth.
const SceneNode* FindPlate(const SceneNode& node) {
  for (const auto& child : node.ChildSnapshot()) {
    const auto* scene = static_cast<const SceneNode*>(child.get());
    if (scene->GetVisualProperties()->color[0] == kHintBackgroundColor && !scene->GetTexture()) return scene;
    if (const SceneNode* found = FindPlate(*scene)) return found;
  }
  return nullptr;
}

// A text over the map stands on the pointer hints' dark plate, wider and taller than its line (glyphs and
// their shadow a pixel off) by the hint's padding, so the light ground of the map shows through no letter.
TEST_F(BuildMapHintText, TheTextStandsOnTheHintPlate) {
  const IntrusivePtr<SceneNode> node = qlx::BuildMapHintText(u"Locked");
  ASSERT_TRUE(node);
  const SceneNode* plate = FindPlate(*node);
  ASSERT_NE(plate, nullptr) << "a plate behind the text";
  EXPECT_EQ(plate->GetVisualProperties()->width, 49.0f + 12.0f);
  EXPECT_EQ(plate->GetVisualProperties()->height, 17.0f + 10.0f);
  EXPECT_GT(plate->GetPosition()->z, 0.0f) << "behind the glyphs";
  EXPECT_FALSE(qlx::BuildMapHintText(u""));
}

}  // namespace
}  // namespace qlx::test
