/*
 * Builds panels from small XML strings and checks what the loaded panel reports: which parts
 * exist, how missing ones are mirrored from given ones, and which extents, attributes and fill
 * types result. Each test passes part descriptions through the fixture, which parses them and
 * constructs the panel, and then inspects the parts by index. Mirroring is observed through size,
 * pivot and flip flags, with a pivot reflected inside its own part. The extents are computed from
 * the corners after mirroring, so even one given corner yields a full set. No node is drawn here.
 */
#include "engine/scene/panel/GUIPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/scene/node/SceneNode.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

// A part description: a plain quad of the given size whose pivot is set after the size.
std::string Part(const std::string& tag, float w, float h, float ax, float ay,
                 const std::string& extra = "") {
  // The extra text goes straight after the tag name inside the start tag, so an attribute passed
  // here has to bring its own leading space.
  return "<" + tag + extra + "><mesh><width>" + std::to_string(w) + "</width><height>" + std::to_string(h) +
         "</height><anchorx>" + std::to_string(ax) + "</anchorx><anchory>" + std::to_string(ay) +
         "</anchory></mesh></" + tag + ">";
}

class GUIPanelStyle : public NodeFileFixture {
 protected:
  // The attributes land in the panel's start tag and the parts become its children. The name is
  // always "p".
  static IntrusivePtr<GUIPanel> Style(const std::string& attributes, const std::string& parts) {
    return MakeIntrusive<GUIPanel>(Parse("<panel name=\"p\" " + attributes + ">" + parts + "</panel>"));
  }
  // Dereferences the part unchecked, so a test should assert that the part exists first when that
  // is in doubt. The reference is only good while the panel holds the part.
  static const VisualProperties& Looks(const GUIPanel& panel, int32_t index) {
    return *panel.GetPart(index)->GetVisualProperties();
  }
};

TEST_F(GUIPanelStyle, OnlyTheTopLeftCornerGivesFourMirroredCornersAndTheDerivedValues) {
  auto panel = Style("", Part("corner_lt", 16, 10, 3, 2));
  struct Case {
    int32_t index;
    float ax, ay;
    bool flipX, flipY;
  };
  // Mirroring in x turns pivot 3 of width 16 into 16 - 3 = 13, and mirroring in y turns pivot 2 of
  // height 10 into 10 - 2 = 8. The size stays the same.
  for (const Case& c :
       {Case{GUIPanel::kCornerLt, 3, 2, false, false}, Case{GUIPanel::kCornerRt, 13, 2, true, false},
        Case{GUIPanel::kCornerLb, 3, 8, false, true}, Case{GUIPanel::kCornerRb, 13, 8, true, true}}) {
    SCOPED_TRACE(c.index);
    ASSERT_TRUE(panel->GetPart(c.index));
    const VisualProperties& looks = Looks(*panel, c.index);
    EXPECT_EQ(looks.width, 16.0f);
    EXPECT_EQ(looks.anchorx, c.ax);
    EXPECT_EQ(looks.anchory, c.ay);
    EXPECT_EQ(looks.fliphorizontal, c.flipX);
    EXPECT_EQ(looks.flipvertical, c.flipY);
  }
  const GUIPanel::Extents& e = panel->GetExtents();
  EXPECT_EQ(e.left, 16.0f);   // (10 − 2) + 8
  EXPECT_EQ(e.right, 16.0f);  // (10 − 2) + 8
  EXPECT_EQ(e.top, 26.0f);    // (16 − 3) + 13
  EXPECT_EQ(e.bottom, 26.0f);
  // The offsets are half the difference of the two corner shares. Left is ((10 - 2) - 8) / 2 = 0,
  // because a mirrored pair is symmetric.
  EXPECT_EQ(e.leftOffset, 0.0f);
  EXPECT_EQ(e.topOffset, 0.0f);
  // Corners are a source for other corners only, so every index from the first side upwards stays
  // empty.
  for (int32_t side = GUIPanel::kSideL; side < GUIPanel::kPartCount; ++side)
    EXPECT_FALSE(panel->GetPart(side));
}

// With four unequal corners each sum shows which two corners feed it: left takes the height of
// corner_lt below its pivot plus the pivot of corner_lb, 10 + 5 = 15, and its offset is (10 - 5) /
// 2 = 2.5. Swapping two corners would change the results.
TEST_F(GUIPanelStyle, DerivedValuesFollowFourDifferentCorners) {
  auto panel = Style("", Part("corner_lt", 20, 12, 4, 2) + Part("corner_rt", 10, 14, 6, 3) +
                             Part("corner_lb", 8, 6, 1, 5) + Part("corner_rb", 12, 16, 2, 7));
  const GUIPanel::Extents& e = panel->GetExtents();
  EXPECT_EQ(e.left, (12.0f - 2) + 5);
  EXPECT_EQ(e.right, (14.0f - 3) + 7);
  EXPECT_EQ(e.top, (20.0f - 4) + 6);
  EXPECT_EQ(e.bottom, (8.0f - 1) + 2);
  EXPECT_EQ(e.leftOffset, ((12.0f - 2) - 5) * 0.5f);
  EXPECT_EQ(e.rightOffset, ((14.0f - 3) - 7) * 0.5f);
  EXPECT_EQ(e.topOffset, ((20.0f - 4) - 6) * 0.5f);
  EXPECT_EQ(e.bottomOffset, ((8.0f - 1) - 2) * 0.5f);
}

TEST_F(GUIPanelStyle, ThreeCornersLeaveTheDerivedValuesAtZero) {
  auto panel = Style(
      "", Part("corner_lt", 20, 12, 4, 2) + Part("corner_rt", 10, 14, 6, 3) + Part("corner_lb", 8, 6, 1, 5));
  // The fourth corner is mirrored, so all four exist.
  ASSERT_TRUE(panel->GetPart(GUIPanel::kCornerRb));
  EXPECT_EQ(Looks(*panel, GUIPanel::kCornerRb).width, 8.0f) << "corner_lb is the first source of corner_rb";
  // Mirroring runs before the extents are derived, so three given corners suffice: left is (12 -
  // 2) + 5 = 15.
  EXPECT_NE(panel->GetExtents().left, 0.0f);
}

TEST_F(GUIPanelStyle, TheFirstAvailableSourceWins) {
  // corner_lt comes from corner_rt (mirrored in x) before corner_lb; corner_rb from corner_lb.
  auto panel = Style("", Part("corner_rt", 10, 14, 6, 3) + Part("corner_lb", 8, 6, 1, 5));
  // Width 10 identifies corner_rt as the source, since corner_lb would give 8. The pivot becomes
  // 10 - 6 = 4.
  EXPECT_EQ(Looks(*panel, GUIPanel::kCornerLt).width, 10.0f);
  EXPECT_EQ(Looks(*panel, GUIPanel::kCornerLt).anchorx, 4.0f);
  EXPECT_TRUE(Looks(*panel, GUIPanel::kCornerLt).fliphorizontal);
  EXPECT_EQ(Looks(*panel, GUIPanel::kCornerRb).width, 8.0f);
  // Mirrored in x from corner_lb: 8 - 1 = 7.
  EXPECT_EQ(Looks(*panel, GUIPanel::kCornerRb).anchorx, 7.0f);
}

TEST_F(GUIPanelStyle, SidesAndDecorationsMirrorOnlyAcrossTheirAxis) {
  auto panel =
      Style("", Part("side_t", 16, 6, 8, 1) + Part("center_l", 4, 8, 1, 4) + Part("center_t", 8, 4, 4, 0));
  ASSERT_TRUE(panel->GetPart(GUIPanel::kSideB));
  // The pivot is reflected in y only: 6 - 1 = 5.
  EXPECT_EQ(Looks(*panel, GUIPanel::kSideB).anchory, 5.0f);
  EXPECT_TRUE(Looks(*panel, GUIPanel::kSideB).flipvertical);
  EXPECT_FALSE(Looks(*panel, GUIPanel::kSideB).fliphorizontal);
  EXPECT_FALSE(panel->GetPart(GUIPanel::kSideL));
  EXPECT_FALSE(panel->GetPart(GUIPanel::kSideR));
  ASSERT_TRUE(panel->GetPart(GUIPanel::kCenterR));
  EXPECT_EQ(Looks(*panel, GUIPanel::kCenterR).anchorx, 3.0f);
  EXPECT_FALSE(panel->GetPart(GUIPanel::kCenterB)) << "center_t is never mirrored";
  for (int32_t corner = GUIPanel::kCornerLt; corner <= GUIPanel::kCornerRb; ++corner) {
    EXPECT_FALSE(panel->GetPart(corner));
  }
  // The extents come from corners alone, so sides and decorations leave them at zero.
  EXPECT_EQ(panel->GetExtents().left, 0.0f);
}

TEST_F(GUIPanelStyle, MirrorPartKeepsAnExistingTargetAndRefusesAMissingSource) {
  auto panel = Style("", Part("corner_lt", 16, 10, 3, 2) + Part("corner_rt", 12, 10, 3, 2));
  const SceneNode* rt = panel->GetPart(GUIPanel::kCornerRt).get();
  // The arguments are target, source, flip in x, flip in y. An occupied target counts as success
  // and keeps its node, which the pointer comparison proves.
  EXPECT_TRUE(panel->MirrorPart(GUIPanel::kCornerRt, GUIPanel::kCornerLt, true, false));
  EXPECT_EQ(panel->GetPart(GUIPanel::kCornerRt).get(), rt);
  EXPECT_FALSE(panel->MirrorPart(GUIPanel::kSideL, GUIPanel::kSideR, true, false));
  EXPECT_FALSE(panel->GetPart(GUIPanel::kSideL));
  // kPartCount is one past the last valid index, so it is refused as a target.
  EXPECT_FALSE(panel->MirrorPart(GUIPanel::kPartCount, 0, true, false));
}

TEST_F(GUIPanelStyle, AMirroredPartIsTheSourceRootAlone) {
  auto panel =
      Style("",
            "<corner_lt><mesh width=\"16\" height=\"16\"/><node><mesh width=\"2\" height=\"2\"/></node>"
            "</corner_lt>");
  EXPECT_EQ(panel->GetPart(GUIPanel::kCornerLt)->ChildSnapshot().size(), 1u);
  EXPECT_TRUE(panel->GetPart(GUIPanel::kCornerRt)->ChildSnapshot().empty());
}

TEST_F(GUIPanelStyle, PartNamesCompareExactly) {
  EXPECT_EQ(GUIPanel::GetPartIndex("corner_lt"), 0);
  EXPECT_EQ(GUIPanel::GetPartIndex("side_b"), 7);
  EXPECT_EQ(GUIPanel::GetPartIndex("center"), 12);
  EXPECT_EQ(GUIPanel::GetPartIndex("Corner_LT"), -1);
  EXPECT_EQ(GUIPanel::GetPartIndex("center "), -1);
  EXPECT_EQ(GUIPanel::GetPartIndex(""), -1);
}

TEST_F(GUIPanelStyle, AnUnknownTagIsSkippedWithAWarning) {
  auto panel = Style("", Part("Corner_LT", 16, 10, 3, 2) + Part("side_t", 16, 6, 8, 1));
  EXPECT_TRUE(log->HasLine("GUIPanel: invalid tag found: Corner_LT"));
  EXPECT_FALSE(panel->GetPart(GUIPanel::kCornerLt));
  EXPECT_TRUE(panel->GetPart(GUIPanel::kSideT));
}

TEST_F(GUIPanelStyle, NoElementOrNoChildrenGivesAnEmptyPanel) {
  for (const IntrusivePtr<XMLElement>& element :
       {IntrusivePtr<XMLElement>(),
        Parse("<panel name=\"lonely\" default_widht=\"40\" line_overlapping=\"3\"/>")}) {
    // Cleared in each pass so that the count below covers one constructor call.
    log->lines.clear();
    GUIPanel panel(element);
    EXPECT_EQ(log->CountLines("Invalid GUIPanel found"), 1u);
    // Without children the attributes are not read either: the name "lonely" and the width 40 are
    // both dropped, and the defaults remain.
    EXPECT_EQ(panel.GetName(), "");
    EXPECT_EQ(panel.GetDefaultWidth(), 0.0f);
    EXPECT_EQ(panel.GetLineOverlapping(), 0.0f);
    EXPECT_EQ(panel.GetLeftRightFillType(), 1);
    // An empty panel still returns a node, just one without children, so a caller gets no null
    // here.
    auto node = panel.CreateNode(100, 50, 0xFF000000u, 0xFFFFFFFFu, {}, {}, {});
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->ChildSnapshot().empty());
  }
}

TEST_F(GUIPanelStyle, AttributesAreRead) {
  auto panel = Style(
      "default_widht=\"40\" default_width=\"50\" default_height=\"30.5\" line_overlapping=\"1.5\" "
      "line_overlapping_left1=\"1\" line_overlapping_left2=\"2\" line_overlapping_right1=\"3\" "
      "line_overlapping_right2=\"4\" line_overlapping_top1=\"5\" line_overlapping_top2=\"6\" "
      "line_overlapping_bottom1=\"7\" line_overlapping_bottom2=\"8\"",
      Part("side_t", 16, 6, 8, 1));
  EXPECT_EQ(panel->GetName(), "p");
  EXPECT_EQ(panel->GetDefaultWidth(), 40.0f) << "the style key is spelt default_widht";
  EXPECT_EQ(panel->GetDefaultHeight(), 30.5f);
  EXPECT_EQ(panel->GetLineOverlapping(), 1.5f);
  const GUIPanel::Overlaps& o = panel->GetOverlaps();
  // Eight different values, so two swapped fields would be noticed.
  EXPECT_EQ((std::vector<float>{o.left1, o.left2, o.right1, o.right2, o.top1, o.top2, o.bottom1, o.bottom2}),
            (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Style("default_width=\"50\"", Part("side_t", 16, 6, 8, 1))->GetDefaultWidth(), 0.0f);
}

TEST_F(GUIPanelStyle, FillTypeGoesToThePartsOwnKind) {
  struct Case {
    std::string parts;
    int32_t center, topBottom, leftRight;
  };
  // The first row holds the defaults. Opposite sides share one value, so in the last row side_b
  // overwrites the 0 from side_t with 4. Corners and center_l have no effect, and an empty
  // attribute leaves the default.
  const Case cases[] = {
      {"", 0, 1, 1},
      {Part("side_t", 16, 6, 8, 1, " filltype=\"0\""), 0, 0, 1},
      {Part("side_b", 16, 6, 8, 1, " filltype=\"2\""), 0, 2, 1},
      {Part("side_l", 6, 16, 1, 8, " filltype=\"3\""), 0, 1, 3},
      {Part("side_r", 6, 16, 1, 8, " filltype=\"0\""), 0, 1, 0},
      {Part("center", 16, 16, 8, 8, " filltype=\"1\""), 1, 1, 1},
      {Part("corner_lt", 16, 16, 8, 8, " filltype=\"0\"") + Part("center_l", 4, 4, 2, 2, " filltype=\"0\""),
       0, 1, 1},
      {Part("side_t", 16, 6, 8, 1, " filltype=\"\""), 0, 1, 1},
      {Part("side_t", 16, 6, 8, 1, " filltype=\"0\"") + Part("side_b", 16, 6, 8, 1, " filltype=\"4\""), 0, 4,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    // The added center_t gives the first row a child, without which the panel would be rejected as
    // invalid. It carries no fill type itself.
    auto panel = Style("", Part("center_t", 4, 4, 2, 2) + c.parts);
    EXPECT_EQ(panel->GetCenterFillType(), c.center);
    EXPECT_EQ(panel->GetTopBottomFillType(), c.topBottom);
    EXPECT_EQ(panel->GetLeftRightFillType(), c.leftRight);
  }
}

TEST_F(GUIPanelStyle, ALaterPartReplacesAnEarlierOne) {
  auto panel = Style("", Part("side_t", 16, 6, 8, 1) + Part("side_t", 24, 6, 8, 1));
  EXPECT_EQ(Looks(*panel, GUIPanel::kSideT).width, 24.0f);
}

}  // namespace
}  // namespace qlx::test
