/*
 * Checks how a panel style, parsed from XML, is turned into a tree of positioned pieces for a
 * given size. The helpers write a style from a list of parts, build the panel and return its
 * pieces by part index, which travels through the XML as the node tag. The tests then compare
 * positions, drawn sizes and colours, with the panel centred on the origin and y growing
 * downwards. Corners go to the panel's corner points, sides fill what the corners leave free, and
 * decorations and the centre follow their own rules.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

constexpr uint32_t kFrame = 0xFF11AA22u;
constexpr uint32_t kBackground = 0x80405060u;

// One part of a style: the part's index is its node tag plus one, so that pieces can be told apart.
struct StylePart {
  int32_t index;
  // Size and anchor of the part's mesh. The anchor is measured from the top left of the mesh and
  // decides how far a corner reaches into the panel.
  float w, h, ax, ay;
  std::string extra = {};  // more mesh or node children
  std::string attributes = {};
};

std::string PartXml(const StylePart& p) {
  // The order must match the part constants of GUIPanel, since the part index selects the name
  // here.
  static const char* kNames[] = {"corner_lt", "corner_rt", "corner_lb", "corner_rb", "side_l",
                                 "side_r",    "side_t",    "side_b",    "center_l",  "center_r",
                                 "center_t",  "center_b",  "center"};
  const std::string tag = kNames[p.index];
  return "<" + tag + " tag=\"" + std::to_string(p.index + 1) + "\"" + p.attributes + "><mesh><width>" +
         std::to_string(p.w) + "</width><height>" + std::to_string(p.h) + "</height><anchorx>" +
         std::to_string(p.ax) + "</anchorx><anchory>" + std::to_string(p.ay) + "</anchory></mesh>" + p.extra +
         "</" + tag + ">";
}

// Four 16 × 16 corners pivoted in the middle: each side has 16 covered and offset 0.
std::vector<StylePart> Corners() {
  return {{GUIPanel::kCornerLt, 16, 16, 8, 8},
          {GUIPanel::kCornerRt, 16, 16, 8, 8},
          {GUIPanel::kCornerLb, 16, 16, 8, 8},
          {GUIPanel::kCornerRb, 16, 16, 8, 8}};
}

class GUIPanelNode : public NodeFileFixture {
 protected:
  static IntrusivePtr<GUIPanel> Style(const std::vector<StylePart>& parts,
                                      const std::string& attributes = "") {
    std::string xml = "<panel name=\"p\" " + attributes + ">";
    for (const StylePart& part : parts) xml += PartXml(part);
    return MakeIntrusive<GUIPanel>(Parse(xml + "</panel>"));
  }
  // The pieces of a built panel by the index of the part given in the style; mirrored copies carry their
  // source's tag and are left out.
  static std::map<int32_t, SceneNode*> Pieces(const IntrusivePtr<SceneNode>& root) {
    std::map<int32_t, SceneNode*> pieces;
    for (const auto& child : root->ChildSnapshot()) {
      SceneNode* piece = AsScene(child);
      // A part that is flipped in the style itself would be dropped here too, so the styles in
      // these tests use none.
      if (piece->GetVisualProperties()->fliphorizontal || piece->GetVisualProperties()->flipvertical)
        continue;
      // Undoes the plus one that PartXml added to the tag.
      const auto index = static_cast<int32_t>(child->GetTag() - 1);
      EXPECT_EQ(pieces.count(index), 0u) << "one piece per part";
      pieces[index] = piece;
    }
    return pieces;
  }
  // The pieces of a new panel, which stays alive until the next build.
  std::map<int32_t, SceneNode*> Build(const GUIPanel& panel, float w, float h, uint32_t bg = kBackground,
                                      const std::set<int32_t>& hidden = {}, Vector2f lt = {},
                                      Vector2f rb = {}) {
    // The map holds raw pointers into this tree. The member keeps them alive, and the next Build
    // invalidates the pieces of the one before.
    built = panel.CreateNode(w, h, bg, kFrame, hidden, lt, rb);
    return Pieces(built);
  }
  static const VisualProperties& Looks(const SceneNode* node) { return *node->GetVisualProperties(); }

  IntrusivePtr<SceneNode> built;
};

TEST_F(GUIPanelNode, SizeIsRoundedToEvenUnlessTheStyleGivesADefault) {
  struct Case {
    std::string attributes;
    float asked, width;
  };
  // The size is rounded to a whole number and then up to an even one: 100.5 becomes 101 and then
  // 102, while 100.4 becomes 100. A default replaces the asked size and is used unrounded, but one
  // as small as 0.000001 counts as not given. The key default_widht is spelled the way the style
  // reads it.
  const Case cases[] = {
      {"", 101.0f, 102.0f},
      {"", 100.4f, 100.0f},
      {"", 100.5f, 102.0f},
      {"", 99.6f, 100.0f},
      {"", 0.0f, 0.0f},
      {"default_widht=\"63.5\"", 101.0f, 63.5f},
      {"default_widht=\"0.000001\"", 101.0f, 102.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes + " " + std::to_string(c.asked));
    auto pieces = Build(*Style(Corners(), c.attributes), c.asked, 40.0f);
    ASSERT_TRUE(pieces.count(GUIPanel::kCornerRt));
    // The corners stand at plus and minus half the width, so their x shows which width was used.
    EXPECT_EQ(pieces[GUIPanel::kCornerRt]->GetPosition()->x, c.width / 2.0f);
    EXPECT_EQ(pieces[GUIPanel::kCornerLt]->GetPosition()->x, -c.width / 2.0f);
  }
  // An odd default height is not made even either: 17 / 2 = 8.5.
  auto pieces = Build(*Style(Corners(), "default_height=\"17\""), 30.0f, 101.0f);
  EXPECT_EQ(pieces[GUIPanel::kCornerLb]->GetPosition()->y, 8.5f);
}

TEST_F(GUIPanelNode, CornersSitAtTheEdgesPlusTheirOwnPosition) {
  std::vector<StylePart> parts = Corners();
  // The part's own position is added to the corner point and the corner's depth: 50 + 3, -30 - 2
  // and -1 + 0.5.
  parts[1].extra = "<position><x>3</x><y>-2</y><z>0.5</z></position>";
  auto pieces = Build(*Style(parts), 100, 60);
  EXPECT_EQ(*pieces[GUIPanel::kCornerLt]->GetPosition(), Vector3f(-50, -30, -1));
  EXPECT_EQ(*pieces[GUIPanel::kCornerRt]->GetPosition(), Vector3f(53, -32, -0.5f));
  EXPECT_EQ(*pieces[GUIPanel::kCornerLb]->GetPosition(), Vector3f(-50, 30, -1));
  EXPECT_EQ(*pieces[GUIPanel::kCornerRb]->GetPosition(), Vector3f(50, 30, -1));
}

TEST_F(GUIPanelNode, SideLengthsIncludeTheOverlaps) {
  // Stretched sides (fill type 0) of their own length: only the drawn length changes.
  std::vector<StylePart> parts = Corners();
  parts.push_back({GUIPanel::kSideL, 6, 20, 3, 10, {}, " filltype=\"0\""});
  // The right and bottom sides name no fill type. Only their bound length is read below, so it
  // does not matter how their image is fitted.
  parts.push_back({GUIPanel::kSideR, 6, 20, 3, 10});
  parts.push_back({GUIPanel::kSideT, 20, 6, 10, 3, {}, " filltype=\"0\""});
  parts.push_back({GUIPanel::kSideB, 20, 6, 10, 3});
  struct Case {
    std::string attributes;
    float left, right, top, bottom;      // drawn lengths
    float leftY, rightY, topX, bottomX;  // places along the side
  };
  // Without overlaps the left side is 60 - 16 = 44 and the top is 100 - 16 = 84. The general
  // overlap and both end overlaps add to the length, and half the difference of the ends shifts
  // the piece: 44 + 1 + 2 + 4 = 51 at (4 - 2) / 2 = 1. Only the length is rounded: 84 + 1 + 0.4
  // gives 85, yet the shift stays -0.2.
  const Case cases[] = {
      {"", 44, 44, 84, 84, 0, 0, 0, 0},
      {"line_overlapping=\"1\"", 45, 45, 85, 85, 0, 0, 0, 0},
      {"line_overlapping=\"1\" line_overlapping_left1=\"2\" line_overlapping_left2=\"4\" "
       "line_overlapping_right1=\"3\" line_overlapping_top2=\"5\" line_overlapping_bottom1=\"0.4\"",
       51, 48, 90, 85, 1, -1.5f, 2.5f, -0.2f},
      {"line_overlapping=\"-0.6\"", 43, 43, 83, 83, 0, 0, 0, 0},  // rounded to whole pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto pieces = Build(*Style(parts, c.attributes), 100, 60);
    // Vertical sides carry their drawn length in the bound height, horizontal ones in the bound
    // width.
    EXPECT_EQ(Looks(pieces[GUIPanel::kSideL]).boundheight, c.left);
    EXPECT_EQ(Looks(pieces[GUIPanel::kSideR]).boundheight, c.right);
    EXPECT_EQ(Looks(pieces[GUIPanel::kSideT]).boundwidth, c.top);
    EXPECT_EQ(Looks(pieces[GUIPanel::kSideB]).boundwidth, c.bottom);
    EXPECT_EQ(*pieces[GUIPanel::kSideL]->GetPosition(), Vector3f(-50, c.leftY, -0.999f));
    EXPECT_EQ(*pieces[GUIPanel::kSideR]->GetPosition(), Vector3f(50, c.rightY, -0.999f));
    EXPECT_EQ(*pieces[GUIPanel::kSideT]->GetPosition(), Vector3f(c.topX, -30, -0.999f));
    EXPECT_EQ(*pieces[GUIPanel::kSideB]->GetPosition(), Vector3f(c.bottomX, 30, -0.999f));
  }
}

TEST_F(GUIPanelNode, SidesStartInTheMiddleOfTheUncoveredStretch) {
  // The top corners reach 16 below the top edge, the bottom ones 4 above the bottom edge: the left side
  // spans −14 … 26 of a 60 high panel, 40 long around 6.
  auto pieces = Build(*Style({{GUIPanel::kCornerLt, 16, 16, 0, 0},
                              {GUIPanel::kCornerRt, 16, 16, 16, 0},
                              {GUIPanel::kCornerLb, 16, 16, 0, 4},
                              {GUIPanel::kCornerRb, 16, 16, 16, 4},
                              {GUIPanel::kSideL, 6, 20, 0, 10, {}, " filltype=\"0\""},
                              {GUIPanel::kSideT, 20, 6, 10, 0, {}, " filltype=\"0\""}}),
                      100, 60);
  EXPECT_EQ(pieces[GUIPanel::kSideL]->GetPosition()->y, 6.0f);
  EXPECT_EQ(Looks(pieces[GUIPanel::kSideL]).boundheight, 40.0f);
  EXPECT_EQ(pieces[GUIPanel::kSideT]->GetPosition()->x, 0.0f);
  // Both top corners reach 16 inwards despite their different anchors, which leaves 100 - 32 = 68,
  // centred on 0.
  EXPECT_EQ(Looks(pieces[GUIPanel::kSideT]).boundwidth, 68.0f);
}

TEST_F(GUIPanelNode, SidesAreFittedToTheirLength) {
  // No corners: the top side is as long as the panel is wide.
  struct Case {
    const char* what;
    float image, length;
    int32_t fill;
    float width, textureOffset, anchor, bound, x;
  };
  // An image that is too long loses the same amount at both ends: from 10 to 6 the texture offset
  // grows by 2 to 7, and with fill type 1 the anchor drops by 2 to 3. One that is too short keeps
  // its anchor; with fill type 1 it widens to 10 and moves by -(10 - 4) / 2 = -3, so that it still
  // covers -5 to 5. Equal lengths change nothing, not even an off-centre anchor of 1.
  const Case cases[] = {
      {"10 to 6, follows", 10, 6, 1, 6, 7, 3, 6, 0},
      {"10 to 6, stretched", 10, 6, 0, 10, 7, 5, 6, 0},
      {"4 to 10, follows", 4, 10, 1, 10, 5, 2, 10, -3},
      {"4 to 10, stretched", 4, 10, 2, 4, 5, 2, 10, 0},
      {"6 to 6", 6, 6, 1, 6, 5, 1, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fill = " filltype=\"" + std::to_string(c.fill) + "\"";
    // The panel is square and both sides use the same image length, so one table serves both axes.
    // The second mesh element only adds the texture offset.
    auto pieces =
        Build(*Style({{GUIPanel::kSideT, c.image, 4, c.image == 6 ? 1.0f : c.image / 2, 2,
                       "<mesh textureoffsetx=\"5\"/>", fill},
                      {GUIPanel::kSideL, 4, c.image, 2, c.image / 2, "<mesh textureoffsety=\"5\"/>", fill}}),
              c.length, c.length);
    for (int32_t side : {GUIPanel::kSideT, GUIPanel::kSideL}) {
      SCOPED_TRACE(side);
      const bool alongX = side == GUIPanel::kSideT;
      ASSERT_TRUE(pieces.count(side));
      const VisualProperties& looks = Looks(pieces[side]);
      if (alongX) {
        EXPECT_EQ(looks.width, c.width);
        EXPECT_EQ(looks.textureoffsetx, c.textureOffset);
        EXPECT_EQ(looks.anchorx, c.anchor);
        EXPECT_EQ(looks.boundwidth, c.bound);
        EXPECT_EQ(looks.height, 4.0f) << "across the side nothing changes";
        EXPECT_EQ(pieces[side]->GetPosition()->x, c.x);
      } else if (c.image != 6) {
        // The row with equal lengths is left out for the left side, whose anchor is image / 2 = 3
        // and not the 1 in the table.
        EXPECT_EQ(looks.height, c.width);
        EXPECT_EQ(looks.textureoffsety, c.textureOffset);
        EXPECT_EQ(looks.anchory, c.anchor);
        EXPECT_EQ(looks.boundheight, c.bound);
        // The offset along the other axis must stay untouched.
        EXPECT_EQ(looks.textureoffsetx, 0.0f);
        EXPECT_EQ(pieces[side]->GetPosition()->y, c.x);
      }
    }
  }
}

TEST_F(GUIPanelNode, ShortSidesAndDecorationsThatDoNotFitAreSkipped) {
  std::vector<StylePart> parts = Corners();
  parts.push_back({GUIPanel::kSideT, 4, 4, 2, 2});
  parts.push_back({GUIPanel::kSideL, 4, 4, 2, 2});
  parts.push_back({GUIPanel::kCenterT, 8, 4, 4, 2});
  parts.push_back({GUIPanel::kCenterL, 4, 8, 2, 4});
  auto style = Style(parts);
  struct Case {
    float width;
    bool side, decoration;
  };
  // The corners cover 16 of each edge. At 16 nothing is left for a side, at 20 the remaining 4
  // hold a side but not a decoration of 8, and at 24 the decoration fits exactly.
  for (const Case& c : {Case{10, false, false}, Case{16, false, false}, Case{20, true, false},
                        Case{24, true, true}, Case{40, true, true}}) {
    SCOPED_TRACE(c.width);
    auto pieces = Build(*style, c.width, c.width);
    EXPECT_EQ(pieces.count(GUIPanel::kSideT), c.side ? 1u : 0u);
    EXPECT_EQ(pieces.count(GUIPanel::kSideL), c.side ? 1u : 0u);
    EXPECT_EQ(pieces.count(GUIPanel::kCenterT), c.decoration ? 1u : 0u);
    EXPECT_EQ(pieces.count(GUIPanel::kCenterL), c.decoration ? 1u : 0u);
    EXPECT_EQ(pieces.count(GUIPanel::kCornerRb), 1u);
  }
  auto pieces = Build(*style, 40, 40);
  // Decorations sit in the middle of their edge, at a depth of their own.
  EXPECT_EQ(*pieces[GUIPanel::kCenterT]->GetPosition(), Vector3f(0, -20, -1.001f));
  EXPECT_EQ(*pieces[GUIPanel::kCenterL]->GetPosition(), Vector3f(-20, 0, -1.001f));
  EXPECT_EQ(Looks(pieces[GUIPanel::kCenterT]).boundwidth, 8.0f) << "decorations are not fitted";
}

std::vector<StylePart> AllParts() {
  std::vector<StylePart> parts = Corners();
  // Starts at the first side because Corners already supplies the four parts before it. Together
  // they give one entry for each index below kPartCount.
  for (int32_t index = GUIPanel::kSideL; index < GUIPanel::kPartCount; ++index)
    parts.push_back({index, 4, 4, 2, 2});
  return parts;
}

TEST_F(GUIPanelNode, HiddenPartsAreSkipped) {
  auto style = Style(AllParts());
  // Shows first that nothing is missing without hidden parts, so the smaller count below can come
  // only from the hidden set.
  EXPECT_EQ(Build(*style, 100, 60).size(), static_cast<size_t>(GUIPanel::kPartCount));
  const std::set<int32_t> hidden = {GUIPanel::kCornerLt, GUIPanel::kSideR, GUIPanel::kCenterB,
                                    GUIPanel::kCenter};
  auto pieces = Build(*style, 100, 60, kBackground, hidden);
  EXPECT_EQ(pieces.size(), static_cast<size_t>(GUIPanel::kPartCount) - hidden.size());
  for (int32_t index : hidden) EXPECT_EQ(pieces.count(index), 0u) << index;
}

TEST_F(GUIPanelNode, TheFrameColourReachesEveryPieceButTheCentre) {
  auto pieces = Build(*Style(AllParts()), 100, 60);
  for (const auto& [index, piece] : pieces) {
    SCOPED_TRACE(index);
    const uint32_t expected = index == GUIPanel::kCenter ? kBackground : kFrame;
    // All corners of a piece are compared, since each has its own colour.
    for (uint32_t corner : Looks(piece).color) EXPECT_EQ(corner, expected);
  }
  auto root = Style(AllParts())->CreateNode(100, 60, kBackground, kFrame, {}, {}, {});
  // The root stays white because a parent's colour is multiplied into its children, so a tinted
  // root would colour the pieces twice and reach the centre.
  EXPECT_EQ(root->GetVisualProperties()->color[0], 0xFFFFFFFFu) << "not on the root itself";
}

TEST_F(GUIPanelNode, NoBackgroundColourOrAHiddenCentreGivesNoCentre) {
  auto style = Style(AllParts());
  // A background colour of 0 means no background, even though the style has a centre part.
  EXPECT_EQ(Build(*style, 100, 60, 0).count(GUIPanel::kCenter), 0u);
  EXPECT_EQ(Build(*style, 100, 60, kBackground, {GUIPanel::kCenter}).count(GUIPanel::kCenter), 0u);
  // A style without a centre part gets none either, whatever the background colour.
  EXPECT_EQ(Build(*Style(Corners()), 100, 60).count(GUIPanel::kCenter), 0u);
}

TEST_F(GUIPanelNode, BackgroundOffsetsMoveAndWidenTheCentre) {
  struct Case {
    int32_t fill;
    Vector2f lt, rb;
    Vector3f position;
    float boundWidth, boundHeight, width, anchorX;
  };
  // The centre grows by rb - lt and moves by half of that: for (-2, -4) and (6, 8) the width is
  // 100 + 8 = 108, the height 60 + 12 = 72 and the shift (4, 6). Fill type 1 also sets the mesh
  // width to 108 and the anchor to its half, 54, while fill type 0 keeps the 4 and 2 of the style.
  const Case cases[] = {
      {0, {0, 0}, {0, 0}, {0, 0, 0}, 100, 60, 4, 2},
      {0, {-2, -4}, {6, 8}, {4, 6, 0}, 108, 72, 4, 2},
      {1, {-2, -4}, {6, 8}, {4, 6, 0}, 108, 72, 108, 54},
      {1, {3, 3}, {-3, -3}, {-3, -3, 0}, 94, 54, 94, 47},
  };
  for (const Case& c : cases) {
    // The sum serves only as a label that differs for each row: 100, 108, 109 and 95.
    SCOPED_TRACE(c.boundWidth + c.fill);
    std::vector<StylePart> parts = {
        {GUIPanel::kCenter, 4, 4, 2, 2, {}, " filltype=\"" + std::to_string(c.fill) + "\""}};
    auto pieces = Build(*Style(parts), 100, 60, kBackground, {}, c.lt, c.rb);
    ASSERT_TRUE(pieces.count(GUIPanel::kCenter));
    const VisualProperties& looks = Looks(pieces[GUIPanel::kCenter]);
    EXPECT_EQ(*pieces[GUIPanel::kCenter]->GetPosition(), c.position);
    EXPECT_EQ(looks.boundwidth, c.boundWidth);
    EXPECT_EQ(looks.boundheight, c.boundHeight);
    EXPECT_EQ(looks.width, c.width);
    EXPECT_EQ(looks.anchorx, c.anchorX);
  }
}

TEST_F(GUIPanelNode, ZStacksCentreSidesCornersDecorations) {
  auto pieces = Build(*Style(AllParts()), 100, 60);
  // The sides and decorations lie just 0.001 to either side of the corners, so these depths are
  // compared exactly.
  const std::map<int32_t, float> expected = {
      {GUIPanel::kCenter, 0.0f},     {GUIPanel::kSideL, -0.999f},  {GUIPanel::kSideB, -0.999f},
      {GUIPanel::kCornerLt, -1.0f},  {GUIPanel::kCornerRb, -1.0f}, {GUIPanel::kCenterL, -1.001f},
      {GUIPanel::kCenterB, -1.001f},
  };
  for (const auto& [index, z] : expected) EXPECT_EQ(pieces[index]->GetPosition()->z, z) << index;
}

TEST_F(GUIPanelNode, PiecesAreCopiesOfThePartRootAlone) {
  std::vector<StylePart> parts = Corners();
  // A child node inside the part must not come along, because only the part's root is copied.
  parts[0].extra = "<node><mesh width=\"2\" height=\"2\"/></node>";
  auto style = Style(parts);
  auto pieces = Build(*style, 100, 60);
  EXPECT_TRUE(pieces[GUIPanel::kCornerLt]->ChildSnapshot().empty());
  EXPECT_NE(pieces[GUIPanel::kCornerLt], style->GetPart(GUIPanel::kCornerLt).get());
  // The piece was moved to its corner, so a part still at the origin proves that the copy was
  // moved and not the style.
  EXPECT_EQ(*style->GetPart(GUIPanel::kCornerLt)->GetPosition(), Vector3f()) << "the style is not changed";
}

TEST_F(GUIPanelNode, SizesFromOutsideNeverBreakTheBuild) {
  auto style = Style(AllParts());
  const float inf = std::numeric_limits<float>::infinity();
  // The values near 3e38 are finite, but the difference of the two offsets is twice as large and
  // overflows to infinity. With an infinite size, adding the opposite infinity gives NaN.
  for (float size : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -101.0f, 3e38f, -3e38f}) {
    SCOPED_TRACE(size);
    auto root =
        style->CreateNode(size, size, kBackground, kFrame, {}, Vector2f(size, size), Vector2f(-size, 0));
    ASSERT_TRUE(root);
    // Positions are not checked for such sizes; it is enough that a root comes back with a bounded
    // number of pieces.
    EXPECT_LE(root->ChildSnapshot().size(), static_cast<size_t>(GUIPanel::kPartCount));
  }
  EXPECT_EQ(Build(*style, -101, -101).count(GUIPanel::kSideT), 0u) << "a negative side length has no piece";
}

}  // namespace
}  // namespace qlx::test
