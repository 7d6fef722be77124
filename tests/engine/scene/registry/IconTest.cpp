/*
 * Checks icon lookup, the scene nodes built from icons, and what the manager keeps when files are
 * added or fail to load. SetUp loads the main icon file, so the tests start from 240 icons and
 * from a log that already holds the load message; tests that count messages clear the log first
 * where it matters. Tokens have the form name or name|width. Nodes built from them are judged by
 * their visual properties, their children and the name of their texture.
 */
#include "engine/scene/registry/Icon.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/node/NodeReader.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/render/QlxTexture.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

// The icon manager with the sample icon file loaded.
class IconManagerTest : public NodeFileFixture {
 protected:
  // The base SetUp has to run first, because loading icons needs the file environment it prepares.
  void SetUp() override {
    NodeFileFixture::SetUp();
    ASSERT_TRUE(Icons().Load("/-gui/icons.xml"));
  }
  static IconManager& Icons() { return IconManager::Instance(); }
  // Gives an empty string for a null node or one without texture, so a failed build shows up as a
  // mismatch and not as a crash.
  static std::string TextureOf(const IntrusivePtr<SceneNode>& node) {
    return node && node->GetTexture() ? node->GetTexture()->GetName() : std::string();
  }
};

TEST_F(IconManagerTest, LoadCountsAndNamesAreCaseInsensitive) {
  EXPECT_EQ(Logged("Loaded icons: /-gui/icons.xml. Total: 240"), 1u);
  for (const char* token : {"coin", "COIN", "Coin|24", "coin|"}) {
    SCOPED_TRACE(token);
    // Case and everything from the bar on are ignored in the lookup, so all four tokens must give
    // the very same icon object.
    EXPECT_EQ(Icons().FindIcon(token), Icons().FindIcon("coin"));
    EXPECT_TRUE(Icons().FindIcon(token));
  }
  EXPECT_FALSE(Icons().FindIcon(""));
  EXPECT_FALSE(Icons().FindIcon("|24"));
  IntrusivePtr<Icon> coin = Icons().FindIcon("coin");
  EXPECT_EQ(coin->GetSize(), Vector2f(16.0f, 16.0f));
  // The origin is minus half the size, which centres the 16 × 16 icon on its position.
  EXPECT_EQ(coin->GetOrigin(), Vector2f(-8.0f, -8.0f));
  EXPECT_EQ(Icons().FindIcon("p_hot")->GetSize(), Vector2f(16.0f, 8.0f));
}

TEST_F(IconManagerTest, BeforeTheRepositoryExistsNothingIsReadAndNoErrorLogged) {
  // The reference is taken before the registry is emptied, since it is needed to put the reader
  // back.
  NodeReader& repository = NodeReaderRegistry::Get();
  NodeReaderRegistry::Set(nullptr);
  log->lines.clear();
  EXPECT_FALSE(Icons().Load("/-gui/other.xml"));
  // Put back before the assertions, because a failing ASSERT leaves the test at once and would
  // leave the registry empty.
  NodeReaderRegistry::Set(&repository);
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines.front().text, "IconManager::Load: no resource repository yet: /-gui/other.xml");
  EXPECT_EQ(log->lines.front().level, 2);
}

// The number after the bar sets only boundwidth: "coin|24" gives 24, a missing or empty number
// gives the icon's own 16, and text that is no number gives 0. The node's width stays 16 in each
// case.
TEST_F(IconManagerTest, DrawnWidthFromTheToken) {
  struct Case {
    const char* token;
    float boundwidth;
  };
  for (const Case& c :
       {Case{"coin|24", 24.0f}, Case{"coin|", 16.0f}, Case{"COIN", 16.0f}, Case{"coin|x", 0.0f}}) {
    SCOPED_TRACE(c.token);
    IntrusivePtr<SceneNode> node = Icons().CreateIconNode(c.token, 0xFFFF0000u, -1, 0, true);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetVisualProperties()->boundwidth, c.boundwidth);
    EXPECT_EQ(node->GetVisualProperties()->width, 16.0f);
  }
  log->lines.clear();
  EXPECT_FALSE(Icons().CreateIconNode("|24", 0xFFFF0000u, -1, 0, true));
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines.front().text, "Invalid Icon ID:|24");
  EXPECT_EQ(log->lines.front().level, 2);
}

// The same red is passed for both icons: the coin has a fixed colour and stays white, while the
// star takes red on all four corners.
TEST_F(IconManagerTest, FixedColourAgainstTintedIcon) {
  IntrusivePtr<SceneNode> coin = Icons().CreateIconNode("coin", 0xFFFF0000u, -1, 0, true);
  IntrusivePtr<SceneNode> star = Icons().CreateIconNode("star", 0xFFFF0000u, -1, 0, true);
  ASSERT_TRUE(coin && star);
  EXPECT_EQ(coin->GetVisualProperties()->color[0], 0xFFFFFFFFu);
  for (uint32_t corner : star->GetVisualProperties()->color) EXPECT_EQ(corner, 0xFFFF0000u);
  // Built nodes are copies: the icon keeps its own colours.
  EXPECT_EQ(Icons().FindIcon("star")->GetNode()->GetVisualProperties()->color[0], 0xFFFFFFFFu);
}

TEST_F(IconManagerTest, ShadowByType) {
  struct Case {
    int32_t type;
    Vector3f position;
    Vector2f sizeScale;
  };
  const Case cases[] = {
      {0, {1, 1, 0.001f}, {1, 1}},
      {1, {-1, 1, 0.001f}, {1, 1}},
      {2, {0, 0, 0.001f}, {1.1f, 1.1f}},
      {7, {0, 0, 0.001f}, {1, 1}},
  };
  // A two-node icon: the shadow shows the root alone.
  auto icon = MakeIntrusive<Icon>(
      Parse(R"(<icon name="pair" fixedcolor="0"><node><texture>/texture/icons/coin.png</texture>)"
            R"(<node><texture>/texture/icons/star.png</texture></node></node></icon>)"));
  Icons().AddIcon(icon);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    IntrusivePtr<SceneNode> node = Icons().CreateIconNode("pair", 0xFFFF0000u, c.type, 0x80000000u, true);
    ASSERT_TRUE(node);
    // One child is the icon's own star node, the other the added shadow.
    ASSERT_EQ(node->ChildSnapshot().size(), 2u);
    SceneNode* shadow = nullptr;
    for (const auto& child : node->ChildSnapshot()) {
      // The shadow is recognised by its vivid flag, not by its place among the children.
      if (static_cast<SceneNode*>(child.get())->IsVivid()) shadow = static_cast<SceneNode*>(child.get());
    }
    ASSERT_NE(shadow, nullptr);
    // Types 0 and 1 shift the shadow by one unit, type 2 enlarges it to 1.1 in place, and the
    // unlisted type 7 leaves it unshifted and unscaled.
    EXPECT_EQ(*shadow->GetPosition(), c.position);
    EXPECT_EQ(shadow->GetSizeScale(), c.sizeScale);
    EXPECT_TRUE(shadow->ChildSnapshot().empty());
    EXPECT_EQ(TextureOf(IntrusivePtr<SceneNode>(shadow)), "/texture/icons/coin.png");
    for (uint32_t corner : shadow->GetVisualProperties()->color) EXPECT_EQ(corner, 0x80000000u);
  }
  // Type -1 adds no shadow even though a shadow colour is given, so the star node is the only
  // child.
  IntrusivePtr<SceneNode> plain = Icons().CreateIconNode("pair", 0xFFFF0000u, -1, 0x80000000u, true);
  EXPECT_EQ(plain->ChildSnapshot().size(), 1u);
}

// An icon with its own disabled tree switches to it, as the warning icon does with its grey
// texture; the star has none and shows its normal texture when disabled too.
TEST_F(IconManagerTest, DisabledTree) {
  EXPECT_EQ(TextureOf(Icons().CreateIconNode("warning", 0, -1, 0, true)), "/texture/icons/warning.png");
  EXPECT_EQ(TextureOf(Icons().CreateIconNode("warning", 0, -1, 0, false)), "/texture/icons/warning_grey.png");
  EXPECT_EQ(TextureOf(Icons().CreateIconNode("star", 0, -1, 0, false)), "/texture/icons/star.png");
  EXPECT_EQ(TextureOf(Icons().FindIcon("p_hot")->CreateNode(true)), "/texture/icons/p_hot.png");
}

TEST_F(IconManagerTest, SecondFileReplacesAndCountsBoth) {
  log->lines.clear();
  ASSERT_TRUE(Icons().Load("/sample/icons_more.xml"));
  EXPECT_EQ(TextureOf(Icons().CreateIconNode("coin", 0, -1, 0, true)), "/texture/icons/coin_big.png");
  EXPECT_EQ(Icons().FindIcon("coin")->GetSize(), Vector2f(32.0f, 32.0f));
  EXPECT_EQ(Logged("<icon> group is empty"), 1u);
  EXPECT_EQ(Logged("Icon \"nameless\" is empty"), 1u);
  EXPECT_EQ(Logged("Loaded icons: /sample/icons_more.xml. Total: 240"), 1u);
  EXPECT_FALSE(Icons().FindIcon("hollow"));
  EXPECT_FALSE(Icons().FindIcon("nameless"));
  // The total stays 240: the second coin replaces the first under the same name, and the two
  // incomplete entries are dropped with a message.
  EXPECT_EQ(Icons().Size(), 240u);
}

TEST_F(IconManagerTest, MissingOrBrokenFile) {
  log->lines.clear();
  EXPECT_FALSE(Icons().Load("/-gui/noicons.xml"));
  EXPECT_FALSE(Icons().Load("/sample/nodes/truncated.xml"));
  EXPECT_EQ(Logged("Unable to load icons from file: /-gui/noicons.xml"), 1u);
  EXPECT_EQ(Logged("Unable to load icons from file: /sample/nodes/truncated.xml"), 1u);
  // Neither failure touches the icons loaded in SetUp.
  EXPECT_EQ(Icons().Size(), 240u);
}

TEST_F(IconManagerTest, ChildElementsWinOverAttributes) {
  auto icon = MakeIntrusive<Icon>(Parse(
      R"(<icon name="a" fixedcolor="0"><fixedcolor>yes</fixedcolor><name>B</name><node><mesh width="2" height="2"/>)"
      R"(</node></icon>)"));
  EXPECT_EQ(icon->GetName(), "B");
  EXPECT_TRUE(icon->HasFixedColor());
  EXPECT_TRUE(icon->IsValid());
  Icons().AddIcon(icon);
  // The name from the child element, "B", is the key, and it is found in lower case as well.
  EXPECT_EQ(Icons().FindIcon("b"), icon);
  Icons().AddIcon(MakeIntrusive<Icon>());  // invalid: dropped
  // One valid icon was added to the 240, and the default-built one did not count.
  EXPECT_EQ(Icons().Size(), 241u);
}

}  // namespace
}  // namespace qlx::test
