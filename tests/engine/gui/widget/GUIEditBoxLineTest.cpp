/*
 * Checks the operations of a single line in an edit box: mapping between pixels and columns, word
 * boundaries, erasing, colouring, height, and the scene node that draws it. Tests set the text
 * through the box and then work on its first lines directly. The expected numbers rest on
 * characters 8 wide and 16 high, and on "#{^40}" moving the pen to 40 without taking a column.
 */
#include "engine/gui/widget/GUIEditBoxLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "tests/engine/gui/widget/EditBoxFixture.h"

namespace qlx::test::gui_edit_box_line_test {
namespace {

using GUIEditBoxLine = EditBoxFixture;

TEST_F(GUIEditBoxLine, ColumnAtGivesTheColumnBeforeTheChunkUnderThePoint) {
  auto box = RichBox();
  box->SetText(u"abc#{^40}de");
  // The characters "abc" fill 0 to 24, "d" starts at the pen position 40 and "e" at 48. The gap
  // from 24 to 40 belongs to the chunk after it, so 39 still gives column 3. Points beyond the
  // text give the end column, 5.
  const GUIEditBox::Line& line = *box->GetLines()[0];
  const struct {
    float x;
    int32_t column;
  } cases[] = {{-5.0f, 0}, {0.0f, 0},  {7.9f, 0},  {8.0f, 1},  {12.0f, 1}, {23.0f, 2},
               {24.0f, 3}, {39.0f, 3}, {47.0f, 3}, {48.0f, 4}, {55.0f, 4}, {56.0f, 5}};
  for (const auto& c : cases) EXPECT_EQ(line.ColumnAt(c.x), c.column) << c.x;
}

TEST_F(GUIEditBoxLine, PrefixWidthFollowsPenPositionsAndTheMask) {
  auto box = RichBox();
  box->SetText(u"ab#{^40}cd");
  const GUIEditBox::Line& line = *box->GetLines()[0];
  // Three chunks reach 48 because "c" starts at 40 and is 8 wide. Counts below zero or past the
  // end are clamped.
  const struct {
    int32_t n;
    float width;
  } cases[] = {{-1, 0.0f}, {0, 0.0f}, {1, 8.0f}, {2, 16.0f}, {3, 48.0f}, {4, 56.0f}, {99, 56.0f}};
  for (const auto& c : cases) EXPECT_EQ(line.GetPrefixWidth(c.n), c.width) << c.n;
  box->SetMaskingChar(u'*');
  // The mask glyph is as wide as the letters here, and the pen jump still counts, so the widths do
  // not change.
  EXPECT_EQ(line.GetPrefixWidth(2), 16.0f);
  EXPECT_EQ(line.GetPrefixWidth(3), 48.0f);
}

TEST_F(GUIEditBoxLine, WordBoundariesByClass) {
  auto box = RichBox();
  box->SetText(u"word, second#{coin}x");
  const GUIEditBox::Line& line = *box->GetLines()[0];
  // The word covers columns 0 to 4, the comma and space 4 to 6, "second" 6 to 12, the icon 12 to
  // 13 and "x" the rest. Punctuation and spaces are crossed in one step, and the icon is a stop of
  // its own. Columns outside the line are clamped first: 99 counts as 14 and goes left to 13.
  const struct {
    int32_t column;
    bool left;
    int32_t boundary;
  } cases[] = {
      {0, false, 4},   {4, false, 6},  {6, false, 12}, {12, false, 13}, {13, false, 14},
      {14, false, 14}, {14, true, 13}, {13, true, 12}, {12, true, 6},   {6, true, 4},
      {4, true, 0},    {1, true, 0},   {-3, false, 4}, {99, true, 13},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(line.FindWordBoundary(c.column, c.left), c.boundary)
        << c.column << (c.left ? " left" : " right");
  }
}

TEST_F(GUIEditBoxLine, ChunkAccessAndErasingClamp) {
  auto box = RichBox();
  box->SetText(u"abcd");
  GUIEditBox::Line& line = *box->GetLines()[0];
  EXPECT_EQ(line.GetChunk(-4)->GetCharacter(), u'a');
  EXPECT_EQ(line.GetChunk(2)->GetCharacter(), u'c');
  EXPECT_EQ(line.GetChunk(40)->GetCharacter(), u'd');
  line.EraseChunks(3, 99);
  EXPECT_EQ(line.GetText(0, GUIEditBox::kEnd, false), u"abc");
  EXPECT_EQ(line.GetWidth(), 24.0f);
  // The start is clamped to 0, and just the "a" goes.
  line.EraseChunks(-2, 1);
  EXPECT_EQ(line.GetText(0, GUIEditBox::kEnd, false), u"bc");
  line.EraseChunks(1, 0);
  EXPECT_EQ(line.GetMarkupLength(), 2);
  line.EraseChunks(0, 2);
  // An emptied line has no nearest chunk to clamp to, so the result is null.
  EXPECT_EQ(line.GetChunk(0), nullptr);
  EXPECT_EQ(line.GetText(0, GUIEditBox::kEnd, true), u"");
}

TEST_F(GUIEditBoxLine, SetColourClampsItsRangeAndKeepsTheMarkupLength) {
  auto box = RichBox();
  box->SetText(u"abcd");
  GUIEditBox::Line& line = *box->GetLines()[0];
  line.SetColour(2, 99, 0xFFFF0000u);
  EXPECT_EQ(Colours(*box), (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFF0000u, 0xFFFF0000u}));
  EXPECT_EQ(line.GetText(0, GUIEditBox::kEnd, true), u"ab#{!0xFFFF0000}cd");
  // Two letters, the 14 characters of the colour code and two more letters make 18.
  EXPECT_EQ(line.GetMarkupLength(), 18);
  line.SetColour(-5, 1, 0xFF00FF00u);
  EXPECT_EQ(line.GetChunk(0)->GetColour(), 0xFF00FF00u);
  EXPECT_EQ(line.GetChunk(1)->GetColour(), 0xFFFFFFFFu);
}

TEST_F(GUIEditBoxLine, HeightIsTheFactorOfTheFontOrTheTallestChunk) {
  auto box = Box(R"(multiline="1" enableformat="1" enableicons="1" lineheightfactor="0.5")");
  box->SetText(u"ab\r\na#{_mark}\r\n#[@2]c");
  // Half of the 16 high font would be 8, but the characters need 16, so the tallest chunk decides.
  // In the third line a character of font 2 raises this to 24. The empty box below has no chunks
  // and gets the plain 8.
  EXPECT_EQ(box->GetLines()[0]->GetHeight(), 16.0f);
  EXPECT_EQ(box->GetLines()[1]->GetHeight(), 16.0f);
  EXPECT_EQ(box->GetLines()[2]->GetHeight(), 24.0f);
  auto empty = Box(R"(multiline="1" lineheightfactor="0.5")");
  EXPECT_EQ(empty->GetLines()[0]->GetHeight(), 8.0f);
}

TEST_F(GUIEditBoxLine, LineNodePlacesEveryChunkAtItsPen) {
  auto box = RichBox();
  box->SetText(u"a#{^40}b#{_mark}");
  GUIEditBox::Line& line = *box->GetLines()[0];
  // Holding the node keeps its address from being reused, so the later comparison with the new
  // node means something.
  IntrusivePtr<SceneNode> node = line.BuildNode();
  EXPECT_EQ(line.BuildNode(), node);
  // The children's places, left to right (the node keeps no order of its own).
  const auto places = [](const SceneNode& parent) {
    std::vector<std::pair<float, float>> xy;
    for (const auto& child : parent.ChildSnapshot()) {
      const Vector3f& p = *StaticPointerCast<SceneNode>(child)->GetPosition();
      xy.emplace_back(p.x, p.y);
    }
    std::sort(xy.begin(), xy.end());
    return xy;
  };
  // Places are chunk centres: "a" spans 0 to 8, "b" 40 to 48, and the icon 48 to 60, which gives
  // 4, 44 and 54. Under the mask the last chunk is only 8 wide, and its centre moves to 52.
  EXPECT_EQ(places(*node),
            (std::vector<std::pair<float, float>>{{4.0f, 8.0f}, {44.0f, 8.0f}, {54.0f, 8.0f}}));
  box->SetMaskingChar(u'*');
  // The old node is dropped; the layout of the visible line builds the new one.
  EXPECT_NE(line.GetCachedNode(), node);
  EXPECT_EQ(places(*line.BuildNode()),
            (std::vector<std::pair<float, float>>{{4.0f, 8.0f}, {44.0f, 8.0f}, {52.0f, 8.0f}}));
}

}  // namespace
}  // namespace qlx::test::gui_edit_box_line_test
