/*
 * Parses cursor, tab and whole style elements and checks the geometry that comes out, above all
 * the pieces that the readers build when the XML leaves some out. A missing end piece is a
 * mirrored copy of the opposite one, and a missing centre is a slice one unit thick. Cursors are
 * compared along the vertical axis and tabs along the horizontal one, each through a small value
 * struct. The last tests check complete styles, including how the close buttons of a tab fill in
 * missing values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/style/CursorParts.h"
#include "engine/gui/style/GUIProgressbarStyle.h"
#include "engine/gui/style/GUIScrollbarStyle.h"
#include "engine/gui/style/GUITabStyle.h"
#include "engine/gui/style/TabParts.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/style/StyleFixture.h"

namespace qlx::test::style_readers_test {
namespace {

using StyleReaders = StyleFixture;

// The looks of one piece that the readers change; absent is all −1.
struct Piece {
  // Filled by position in VerticalLooks and in the case tables, so the order of these fields
  // matters.
  float height, boundHeight, anchorY, textureOffsetY;
  bool flipVertical;
  bool operator==(const Piece&) const = default;
};
// A height of -1 cannot be confused with a piece that exists and has zeros.
constexpr Piece kNoPiece{-1, -1, -1, -1, false};

// Accepts a null node, but a node that exists must have visual properties, because they are
// dereferenced without a check.
Piece VerticalLooks(const IntrusivePtr<SceneNode>& node) {
  if (!node) return kNoPiece;
  const VisualProperties& v = *node->GetVisualProperties();
  return {v.height, v.boundheight, v.anchory, v.textureoffsety, v.flipvertical};
}

// The horizontal counterpart of Piece: width and x values in place of height and y values.
struct Strip {
  float width, boundWidth, anchorX, textureOffsetX;
  bool flipHorizontal;
  bool operator==(const Strip&) const = default;
};
constexpr Strip kNoStrip{-1, -1, -1, -1, false};

// Gives kNoStrip for a null node, under the same condition on visual properties as the vertical
// version.
Strip HorizontalLooks(const IntrusivePtr<SceneNode>& node) {
  if (!node) return kNoStrip;
  const VisualProperties& v = *node->GetVisualProperties();
  return {v.width, v.boundwidth, v.anchorx, v.textureoffsetx, v.fliphorizontal};
}

// The three samples share one texture column: the top covers 0 to 6, the centre 6 to 26 and the
// bottom 26 to 32.
constexpr const char* kTop = "<top><mesh><width>16</width><height>6</height></mesh></top>";
constexpr const char* kBottom =
    "<bottom><mesh><width>16</width><height>6</height><textureoffsety>26</textureoffsety></mesh></bottom>";
constexpr const char* kCenter =
    "<center filltype=\"1\"><mesh><width>16</width><height>20</height><anchory>10</anchory>"
    "<textureoffsety>6</textureoffsety></mesh></center>";

TEST_F(StyleReaders, CursorParts) {
  struct Case {
    std::string name;
    std::string xml;
    Piece top, bottom, center;
    int32_t fillType;
    float width, height, overlapping;
  };
  // With only a bottom, the top is its flipped copy at the same texture offset, and the centre is
  // 1 high at 26 + 6 = 32. With only a top, the slice starts at 0 + 6 = 6. The default height is
  // the sum of the caps, 6 + 6 = 12, even when a centre of 20 is given. Explicit sizes win, a
  // negative overlap is kept, and without caps no piece is built.
  const std::vector<Case> cases = {
      {"only bottom",
       std::string("<cursor>") + kBottom + "</cursor>",
       {6, 6, 6, 26, true},
       {6, 6, 0, 26, false},
       {1, 1, 0, 32, true},
       0,
       16,
       12,
       0},
      {"only top",
       std::string("<cursor>") + kTop + "</cursor>",
       {6, 6, 6, 0, false},
       {6, 6, 0, 0, true},
       {1, 1, 0, 6, false},
       0,
       16,
       12,
       0},
      {"all three",
       std::string("<cursor overlapping=\"1\">") + kTop + kBottom + kCenter + "</cursor>",
       {6, 6, 6, 0, false},
       {6, 6, 0, 26, false},
       {20, 20, 10, 6, false},
       1,
       16,
       12,
       1},
      {"explicit sizes",
       std::string("<cursor width=\"20\" height=\"40\" overlapping=\"-1.5\">") + kTop + "</cursor>",
       {6, 6, 6, 0, false},
       {6, 6, 0, 0, true},
       {1, 1, 0, 6, false},
       0,
       20,
       40,
       -1.5f},
      {"no caps", "<cursor width=\"0.5\"/>", kNoPiece, kNoPiece, kNoPiece, 0, 0.5f, 0, 0},
  };
  for (const Case& c : cases) {
    // New parts for each case, so that pieces from an earlier case cannot hide a missing one.
    CursorParts parts;
    CursorParts::Parse(parts, Parse(c.xml));
    EXPECT_EQ(VerticalLooks(parts.top), c.top) << c.name;
    EXPECT_EQ(VerticalLooks(parts.bottom), c.bottom) << c.name;
    EXPECT_EQ(VerticalLooks(parts.center), c.center) << c.name;
    EXPECT_EQ(parts.fillType, c.fillType) << c.name;
    EXPECT_EQ(parts.width, c.width) << c.name;
    EXPECT_EQ(parts.height, c.height) << c.name;
    EXPECT_EQ(parts.overlapping, c.overlapping) << c.name;
  }
}

TEST_F(StyleReaders, TabPartsMirrorASideAndSliceTheLeft) {
  // The anchor at 0 makes the mirrored anchor easy to tell apart: it has to become 16.
  constexpr const char* kLeft =
      "<left><mesh><width>16</width><height>16</height><anchorx>0</anchorx></mesh></left>";
  // An anchor of 12, off the middle, shows whether mirroring really recomputes it.
  constexpr const char* kRight =
      "<right><mesh><width>16</width><height>16</height><anchorx>12</anchorx><textureoffsetx>48</"
      "textureoffsetx>"
      "</mesh></right>";
  struct Case {
    std::string name;
    std::string xml;
    Strip left, right, center;
    int32_t fillType;
  };
  // Mirroring turns the anchor into width minus anchor: 16 - 0 = 16 for the right end, 16 - 12 = 4
  // for the left. The slice starts where the left end stops in the texture, at 0 + 16 = 16 or 48 +
  // 16 = 64. In the second case that left end is itself flipped, so the slice is flipped too.
  const std::vector<Case> cases = {
      {"only left",
       std::string("<tab>") + kLeft + "</tab>",
       {16, 16, 0, 0, false},
       {16, 16, 16, 0, true},
       {1, 1, 0, 16, false},
       0},
      {"only right",
       std::string("<tab>") + kRight + "</tab>",
       {16, 16, 4, 48, true},
       {16, 16, 12, 48, false},
       {1, 1, 0, 64, true},
       0},
      {"all three",
       std::string("<tab>") + kLeft + kRight +
           "<center filltype=\"2\"><mesh><width>32</width><height>16</height></mesh></center></tab>",
       {16, 16, 0, 0, false},
       {16, 16, 12, 48, false},
       {32, 32, 16, 0, false},
       2},
      {"nothing", "<tab/>", kNoStrip, kNoStrip, kNoStrip, 0},
  };
  for (const Case& c : cases) {
    TabParts parts;
    TabParts::Parse(parts, Parse(c.xml));
    EXPECT_EQ(HorizontalLooks(parts.left), c.left) << c.name;
    EXPECT_EQ(HorizontalLooks(parts.right), c.right) << c.name;
    EXPECT_EQ(HorizontalLooks(parts.center), c.center) << c.name;
    EXPECT_EQ(parts.fillType, c.fillType) << c.name;
  }
}

TEST_F(StyleReaders, TheSampleStyles) {
  ASSERT_TRUE(Styles().Load("/-gui/styles.xml", false));
  auto scrollbar = Styles().GetScrollbarStyle("scrollbar");
  ASSERT_TRUE(scrollbar);
  EXPECT_EQ(scrollbar->arrowHeight, 16.0f);
  EXPECT_EQ(scrollbar->arrowWidth, 16.0f);
  EXPECT_EQ(scrollbar->backgroundFillType, 1);
  EXPECT_EQ(scrollbar->indicatorFillType, 0);
  EXPECT_TRUE(scrollbar->background && scrollbar->indicator && scrollbar->arrow &&
              scrollbar->arrowHighlighted);
  EXPECT_EQ(scrollbar->clickSound, "btn_click");
  EXPECT_EQ(scrollbar->mouseInSound, "btn_over");
  EXPECT_EQ(scrollbar->cursor.overlapping, 1.0f);
  EXPECT_EQ(scrollbar->cursor.fillType, 1);
  // The same values as the top in the case with only a bottom, so this piece was mirrored from the
  // bottom.
  EXPECT_EQ(VerticalLooks(scrollbar->cursorHighlighted.top), (Piece{6, 6, 6, 26, true}));

  auto progress = Styles().GetProgressbarStyle("progress_default");
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->foregroundCornerWidth, 6.0f);
  EXPECT_EQ(progress->backgroundCornerWidth, 0.0f);
  // Each step is a pair of nodes and may have just one of them: step 0 has only the first, step 1
  // only the second. The empty half stays null, and the step keeps its place in the list.
  ASSERT_EQ(progress->indicatorSteps.size(), 2u);
  EXPECT_TRUE(progress->indicatorSteps[0].first);
  EXPECT_FALSE(progress->indicatorSteps[0].second);
  EXPECT_FALSE(progress->indicatorSteps[1].first);
  EXPECT_TRUE(progress->indicatorSteps[1].second);

  auto tabs = Styles().GetTabStyle("tabs_default");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->extraHitArea, 4);
  EXPECT_EQ(tabs->lineFillType, 1);
  EXPECT_EQ(tabs->frameBound, 3.0f);
  EXPECT_EQ(tabs->captionBound, 4.5f);
  EXPECT_EQ(tabs->scrollOffset, Vector3f(2, 1, 0));
  // The prefixes only colour the caption: a mark in front of it would run past the tab's ends.
  EXPECT_EQ(tabs->captionActive, u"#{!gold}");
  EXPECT_EQ(tabs->captionNormal, u"#{!0xFFB4B4B4}");
  EXPECT_EQ(tabs->captionStatic, u"");
  EXPECT_EQ(tabs->tabSwitchSound, "btn_click");
  EXPECT_EQ(tabs->tabMouseInSound, "btn_over");
  EXPECT_EQ(tabs->tabs[GUITabStyle::kHighlighted].fillType, 1);
  // Flipped with its anchor at 16, as for a tab that gives only its left end.
  EXPECT_EQ(HorizontalLooks(tabs->tabs[GUITabStyle::kSelected].right), (Strip{16, 16, 16, 0, true}));
  // Width 0 becomes the node's drawn width; the position is the offset and the node goes to the origin.
  const GUITabStyle::CloseButton& normal = tabs->closeButtons[0];
  // Fatal, because both nodes are dereferenced below to read their positions.
  ASSERT_TRUE(normal.normal && normal.hover);
  EXPECT_EQ(normal.width, 10.0f);
  EXPECT_EQ(normal.height, 12.0f);
  EXPECT_EQ(normal.offset, Vector3f(5, -3, 0));
  EXPECT_EQ(*normal.normal->GetPosition(), Vector3f(0, 0, 0));
  EXPECT_EQ(*normal.hover->GetPosition(), Vector3f(0, 0, 0));
  // The active tab's button falls back to button 0.
  const GUITabStyle::CloseButton& active = tabs->closeButtons[1];
  // Comparing addresses shows that both buttons share the same nodes, not equal copies.
  EXPECT_EQ(active.normal.get(), normal.normal.get());
  EXPECT_EQ(active.hover.get(), normal.hover.get());
  EXPECT_EQ(active.width, 10.0f);
  EXPECT_EQ(active.height, 12.0f);
  EXPECT_EQ(active.offset, Vector3f(5, -3, 0));
}

// Button 0 keeps its explicit width of 3 and takes its height of 10 from the mesh. Button 1 has
// its own node, so its size of 8 by 9 and its offset come from there and not from button 0; the
// height of 1.5 in the XML gives way to the drawn 9.
TEST_F(StyleReaders, TheActiveCloseButtonKeepsItsOwnNodes) {
  GUITabStyle tabs(Parse(
      "<tabsheets name=\"t\"><closebtn_normal width=\"3\"><mesh><width>10</width><height>10</height></mesh>"
      "</closebtn_normal><closebtn_active_normal "
      "height=\"1.5\"><mesh><width>8</width><height>9</height></mesh>"
      "<position><x>1</x></position></closebtn_active_normal></tabsheets>"));
  EXPECT_EQ(tabs.closeButtons[0].width, 3.0f);
  EXPECT_EQ(tabs.closeButtons[0].height, 10.0f);
  EXPECT_EQ(tabs.closeButtons[1].width, 8.0f);
  EXPECT_EQ(tabs.closeButtons[1].height, 9.0f);
  EXPECT_EQ(tabs.closeButtons[1].offset, Vector3f(1, 0, 0));
  EXPECT_FALSE(tabs.closeButtons[1].hover);
  // The element sets neither bound, so these are the values a tab style has without them.
  EXPECT_EQ(tabs.captionBound, 2.0f);
  EXPECT_EQ(tabs.frameBound, 0.0f);
}

}  // namespace
}  // namespace qlx::test::style_readers_test
