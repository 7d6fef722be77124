#include "client/battle/BuildEffectTextNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {
namespace {

// The block font (8 px glyphs) in slot 2 and the ids font ('A' 9 px wide) in slot 1, so a line's second
// glyph tells which slot laid it out.
class BuildEffectTextNodeTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    Font::Load(2, kBlockFont);
    Font::Load(1, "/sample/font/ids.xml");
  }

  // One text of the column: its height, glyph count and the left edge of its second glyph.
  struct Row {
    float y;
    size_t glyphs;
    float secondLeft;
    bool operator==(const Row&) const = default;
  };
  static std::vector<Row> Rows(const SceneNode& column) {
    std::vector<Row> rows;
    for (const auto& child : column.ChildSnapshot()) {
      const auto& wrapper = static_cast<const SceneNode&>(*child);
      if (wrapper.GetTag() == kEffectChildTag) continue;
      const NodeList lines = Lines(wrapper);
      if (lines.size() != 1) {
        ADD_FAILURE() << "one laid-out line per text";
        continue;
      }
      const std::vector<float> edges = LeftEdges(*lines[0]);
      rows.push_back({wrapper.GetPosition()->y, edges.size(), edges.size() > 1 ? edges[1] : -1.0f});
    }
    // Children are kept by address: order them from the bottom text upwards.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.y > b.y; });
    return rows;
  }
};

using BuildEffectTextNode = BuildEffectTextNodeTest;

TEST_F(BuildEffectTextNode, TheColumnStacksUpwardsInItsFonts) {
  // Headline "AA", line 2 "AAA", line 1 "AAAA": the glyph count names the text.
  struct Case {
    const char16_t* line1;
    const char16_t* line2;
    const char16_t* headline;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {u"AAAA", u"AAA", u"AA", {{0.0f, 2, 8.0f}, {-20.0f, 3, 9.0f}, {-35.0f, 4, 9.0f}}},
      {u"AAAA", u"AAA", u"", {{0.0f, 3, 9.0f}, {-15.0f, 4, 9.0f}}},
      {u"AAAA", u"", u"AA", {{0.0f, 2, 8.0f}, {-20.0f, 4, 9.0f}}},
      {u"", u"AAA", u"AA", {{0.0f, 2, 8.0f}, {-20.0f, 3, 9.0f}}},
      {u"AAAA", u"", u"", {{0.0f, 4, 9.0f}}},
      {u"", u"", u"AA", {{0.0f, 2, 8.0f}}},
      {u"", u"", u"", {}},
  };
  for (const Case& c : cases) {
    const IntrusivePtr<SceneNode> column = qlx::BuildEffectTextNode(c.line1, c.line2, c.headline, nullptr);
    ASSERT_TRUE(column);
    EXPECT_EQ(Rows(*column), c.rows) << c.rows.size();
    EXPECT_EQ(column->ChildSnapshot().size(), c.rows.size());
  }
}

TEST_F(BuildEffectTextNode, TheExtraNodeIsTheOnlyFlaggedChild) {
  auto status = MakeIntrusive<SceneNode>();
  const IntrusivePtr<SceneNode> column = qlx::BuildEffectTextNode(u"AAAA", u"AAA", u"AA", status);
  const auto children = column->ChildSnapshot();
  ASSERT_EQ(children.size(), 4u);
  EXPECT_TRUE(column->HasChild(status.get()));
  EXPECT_EQ(status->GetTag(), kEffectChildTag);
  size_t flagged = 0;
  for (const auto& child : children) flagged += child->GetTag() == kEffectChildTag ? 1 : 0;
  EXPECT_EQ(flagged, 1u);
  EXPECT_EQ(Rows(*column).size(), 3u);

  // Alone it is the only child.
  auto lone = MakeIntrusive<SceneNode>();
  const IntrusivePtr<SceneNode> bare = qlx::BuildEffectTextNode(u"", u"", u"", lone);
  ASSERT_EQ(bare->ChildSnapshot().size(), 1u);
  EXPECT_EQ(bare->ChildSnapshot()[0].get(), lone.get());
}

}  // namespace
}  // namespace qlx::test
