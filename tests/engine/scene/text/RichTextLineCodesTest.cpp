/*
 * Lays out marked-up strings with BuildRichText and checks the nodes it hangs under a parent: line
 * nodes, the glyphs inside them and background bars. The inherited helpers Lines and Bars tell the
 * parent's children apart by depth alone, so these tests depend on exact z values as well as on
 * the text. Expected sizes follow from the block font in slot 0, 8 px per character and 16 px per
 * line.
 */
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/FontTable.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {
namespace {

class RichTextBlock : public TextFixture {
 protected:
  // A failed build is recorded but does not end the test, and the parent is returned anyway, so
  // callers assert the line count before they index into the lines.
  IntrusivePtr<SceneNode> Build(const std::u16string& text, int32_t slot = 0) {
    auto parent = MakeIntrusive<SceneNode>();
    EXPECT_TRUE(BuildRichText(text, parent, slot, 0xFFFFFFFFu, -1, 0xFF000000u));
    return parent;
  }
};

using RichTextLines = RichTextBlock;
using RichTextLineCodes = RichTextBlock;

TEST_F(RichTextLines, EmptyTextBuildsNothingAndParentIsPixelSnapped) {
  auto parent = MakeIntrusive<SceneNode>();
  EXPECT_FALSE(BuildRichText(u"", parent, 0, 0xFFFFFFFFu, -1, 0));
  // The child list may be null or just empty; both count as nothing built.
  EXPECT_FALSE(parent->GetChildren() && !parent->GetChildren()->nodes.empty());
  EXPECT_FALSE(parent->IsVivid());
  EXPECT_FALSE(BuildRichText(u"a", nullptr, 0, 0xFFFFFFFFu, -1, 0));
  auto built = Build(u"a");
  EXPECT_TRUE(built->IsVivid());
  ASSERT_EQ(Lines(*built).size(), 1u);
  EXPECT_TRUE(Lines(*built)[0]->IsVivid());
}

TEST_F(RichTextLines, GlyphsAndLineNodeDepths) {
  auto parent = Build(u"abc");
  auto lines = Lines(*parent);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(*lines[0]->GetPosition(), Vector3f(0.0f, 0.0f, -0.02f));
  auto glyphs = Placed(*lines[0]);
  ASSERT_EQ(glyphs.size(), 3u);
  // Positions are glyph centres: the third glyph sits at x = 4 + 8 · 2 = 20 and z = −0.02 − 2/5000
  // = −0.0204. The small depth step is what lets Placed recover the order.
  for (size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(*glyphs[i]->GetPosition(),
              Vector3f(4.0f + 8.0f * i, 8.0f, -0.02f - static_cast<float>(i) / 5000.0f));
    EXPECT_TRUE(glyphs[i]->IsVivid());
  }
}

TEST_F(RichTextLines, ColourDoesNotCrossALineBreakAndEmptyLinesKeepTheirHeight) {
  auto parent = MakeIntrusive<SceneNode>();
  // "\r\n" is one break and the next "\n" another, giving tops 0, 16 and 32. The red code ends
  // with its line, so "b" takes the colour argument again.
  ASSERT_TRUE(BuildRichText(u"#{!0xFFFF0000}a\r\n\nb", parent, 0, 0xFF00FF00u, -1, 0));
  auto lines = Lines(*parent);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Placed(*lines[0])[0]->GetVisualProperties()->color[0], 0xFFFF0000u);
  EXPECT_EQ(lines[1]->GetPosition()->y, 16.0f);
  EXPECT_EQ(Placed(*lines[1]).size(), 1u) << "an empty line becomes one blank";
  EXPECT_EQ(lines[2]->GetPosition()->y, 32.0f);
  EXPECT_EQ(Placed(*lines[2])[0]->GetVisualProperties()->color[0], 0xFF00FF00u);
}

TEST_F(RichTextLineCodes, BackgroundBarOnlyWithAlphaAndAsWideAsTheBlock) {
  auto parent = MakeIntrusive<SceneNode>();
  // Only "longer" gets a bar: the next line's colour has alpha 00, "#[!]" cancels the colour set
  // just before it, and an unknown name sets none.
  ASSERT_TRUE(
      BuildRichText(u"ab\n#[!0xFF112233]longer\n#[!0x00112233]c\n#[!0xFF445566]#[!]d\n#[!nosuchname]e",
                    parent, 0, 0xFFFFFFFFu, -1, 0));
  auto bars = Bars(*parent);
  ASSERT_EQ(bars.size(), 1u);
  const VisualProperties& looks = *bars[0]->GetVisualProperties();
  EXPECT_EQ(looks.width, 50.0f) << "widest line 48 px, plus 2";
  EXPECT_EQ(looks.height, 16.0f);
  EXPECT_EQ(looks.anchorx, 0.0f);
  EXPECT_EQ(looks.anchory, 0.0f);
  EXPECT_EQ(looks.color[0], 0xFF112233u);
  EXPECT_EQ(*bars[0]->GetPosition(), Vector3f(0.0f, 16.0f, -0.01f));
  EXPECT_TRUE(bars[0]->IsVivid());
  // A named colour.
  auto named = MakeIntrusive<SceneNode>();
  ASSERT_TRUE(BuildRichText(u"#[!gold]x", named, 0, 0xFFFFFFFFu, -1, 0));
  ASSERT_EQ(Bars(*named).size(), 1u);
  EXPECT_EQ(Bars(*named)[0]->GetVisualProperties()->color[0], 0xFFFFD700u);
}

TEST_F(RichTextLineCodes, FontSlotFallsBackToSlotZero) {
  Font::Load(1, "/sample/font/ids.xml");  // 'A' is 9 px wide there
  struct Case {
    const char16_t* text;
    int32_t slot;
    float secondLeft;
  };
  // Both glyphs share a font and the first starts at 0, so the second left edge equals the glyph
  // width: 9 means slot 1, 8 means slot 0. An empty "#[@]" picks slot 0, not the slot passed in,
  // and the last of several codes wins.
  for (const Case& c : {Case{u"#[@1]AA", 0, 9.0f}, Case{u"#[@7]AA", 0, 8.0f}, Case{u"#[@]AA", 1, 8.0f},
                        Case{u"AA", 1, 9.0f}, Case{u"AA", 9, 8.0f}, Case{u"#[@1]#[@0]AA", 0, 8.0f}}) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    auto parent = Build(c.text, c.slot);
    auto lines = Lines(*parent);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(LeftEdges(*lines[0]), (std::vector<float>{0.0f, c.secondLeft}));
  }
}

// "ab" is 16 px wide, so centring gives 17 − 8 = 9 and right alignment 34 − 16 = 18. An empty or
// unknown number leaves the line at the left, and a later code replaces an earlier one.
TEST_F(RichTextLineCodes, AlignmentOverTheWidestLine) {
  auto parent = Build(u"abcd\n#[*0]ab\n#[*2]ab\n#[*]ab\n#[*9]ab\n#[*2]#[*1]ab");
  auto lines = Lines(*parent);
  ASSERT_EQ(lines.size(), 6u);
  // Block width 32 + 2: centre 17, right edge 34.
  const float expected[] = {0.0f, 9.0f, 18.0f, 0.0f, 0.0f, 0.0f};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]->GetPosition()->x, expected[i]) << i;
}

TEST_F(RichTextLineCodes, SharedRowsAndVerticalOffsets) {
  struct Case {
    const char16_t* text;
    float secondTop;
  };
  // A number shifts the line from its normal top, 16 + 12 = 28 or 16 − 4 = 12. Both "#[^]" and
  // "#[^0]" mean the row of the line before, so zero is not a shift of nothing, which would give
  // 16.
  for (const Case& c :
       {Case{u"ab\n#[^]cd", 0.0f}, Case{u"ab\n#[^0]cd", 0.0f}, Case{u"ab\n#[^12]cd", 28.0f},
        Case{u"ab\n#[^-4]cd", 12.0f}, Case{u"ab\n#[^12]#[^]cd", 0.0f}, Case{u"ab\ncd", 16.0f}}) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    auto lines = Lines(*Build(c.text));
    ASSERT_EQ(lines.size(), 2u);
    float top[2];
    for (size_t i = 0; i < 2; ++i) top[i] = lines[i]->GetPosition()->y;
    EXPECT_EQ(std::min(top[0], top[1]), std::min(0.0f, c.secondTop));
    EXPECT_EQ(std::max(top[0], top[1]), std::max(0.0f, c.secondTop));
  }
  // A shared row after a line that moved down follows it.
  auto lines = Lines(*Build(u"#[^10]ab\n#[^]cd\nef"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->GetPosition()->y, 10.0f);
  EXPECT_EQ(lines[1]->GetPosition()->y, 10.0f);
  EXPECT_EQ(lines[2]->GetPosition()->y, 26.0f);
}

TEST_F(RichTextLineCodes, UnknownEmptyAndOpenCodesVanish) {
  struct Case {
    const char16_t* text;
    size_t glyphs;
  };
  // A code ends at the first "]", so "#[#[x]]a" leaves "]a". In "##[x][a" the removal forms a new
  // open code that swallows the rest; the one glyph counted is the blank of an empty line, as for
  // "#[a]".
  for (const Case& c : {Case{u"#[]a#[zz]b", 2}, Case{u"ab#[", 2}, Case{u"ab#[!0xFF00FF00", 2},
                        Case{u"#[#[x]]a", 2}, Case{u"#[a]", 1}, Case{u"##[x][a", 1}}) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    auto parent = Build(c.text);
    auto lines = Lines(*parent);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Placed(*lines[0]).size(), c.glyphs);
    EXPECT_TRUE(Bars(*parent).empty());
  }
}

TEST_F(RichTextLines, NoFontAtAllBuildsNothing) {
  FontTable::Instance().Clear();
  auto parent = MakeIntrusive<SceneNode>();
  EXPECT_FALSE(BuildRichText(u"a\nb", parent, 3, 0xFFFFFFFFu, -1, 0));
  // Two lines lack a font, yet the message is logged once.
  EXPECT_EQ(log->CountLines("BuildRichText: no font in slot 3 nor in slot 0"), 1u);
  EXPECT_FALSE(parent->GetChildren() && !parent->GetChildren()->nodes.empty());
  // Only the lines without a font are skipped.
  Font::Load(2, kBlockFont);
  // Slot 0 is still empty, so "b" is dropped while "a" and "c" use slot 2. The parent can be
  // reused because the failed call added no children.
  EXPECT_TRUE(BuildRichText(u"a\n#[@0]b\nc", parent, 2, 0xFFFFFFFFu, -1, 0));
  EXPECT_EQ(Lines(*parent).size(), 2u);
}

}  // namespace
}  // namespace qlx::test
