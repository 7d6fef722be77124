/*
 * Parses short XML elements into CaptionStyle and PanelRef and compares the resulting values with
 * expected ones. Captions are flattened into one comparable struct, and each expectation starts
 * from the defaults and applies only what its attributes change. The colour sets are loaded during
 * set-up because colour words are looked up in ColorManager, and the panel test also depends on
 * the scene repository and the reference size.
 */
#include "engine/gui/style/CaptionStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/style/PanelRef.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/registry/ColorManager.h"
#include "tests/engine/gui/style/StyleFixture.h"

namespace qlx::test::caption_style_test {
namespace {

// Colour sets loaded, so that words resolve.
class CaptionStyleParse : public StyleFixture {
 protected:
  // The base set-up runs first. If the colour file fails to load, the fatal assertion keeps the
  // test body from running, so colour cases do not fail one by one for that reason.
  void SetUp() override {
    StyleFixture::SetUp();
    ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));
  }
};

using PanelRef = CaptionStyleParse;

// Of and Defaults fill this by position, so a field that is added or moved here has to be added or
// moved in both as well.
struct Fields {
  int32_t font;
  float scaleX, scaleY;
  int32_t shadowType;
  uint32_t bg, shadow, color, c1, c2, c3, c4;
  int32_t hAlign, vAlign;
  float w, h;
  bool wrap;
  uint32_t discoloration;
  bool operator==(const Fields&) const = default;
};

Fields Of(const CaptionStyle& s) {
  return {s.fontSlot,      s.scaleX,    s.scaleY,    s.shadowType, s.bgColor,      s.shadowColor,
          s.color,         s.colors[0], s.colors[1], s.colors[2],  s.colors[3],    s.horizontalAlign,
          s.verticalAlign, s.width,     s.height,    s.wrap,       s.discoloration};
}

// The defaults, then the case's changes written out.
Fields Defaults(const std::function<void(Fields&)>& change) {
  // In field order: font slot 1, scale 1 by 1, shadow type -1, no background, opaque black for
  // shadow and text, then zeros for the four extra colours, the alignments and the size, wrapping
  // on, no discoloration.
  Fields f{1, 1, 1, -1, 0, 0xFF000000u, 0xFF000000u, 0, 0, 0, 0, 0, 0, 0, 0, true, 0};
  change(f);
  return f;
}

TEST_F(CaptionStyleParse, Attributes) {
  struct Case {
    std::string attributes;
    Fields expected;
  };
  // Percentages resolve against 800 by 600, so %0.25 of the width is 200 and %0.5 of the height is
  // 300. A width without a height gives height 1000. Widths of 0 and 8 both end with wrapping off,
  // even when wrap is 1, which is why most cases without a width clear it. A shadow colour with a
  // non-zero alpha turns shadow type -1 into 0, while 0x00FFFFFF leaves it at -1.
  const std::vector<Case> cases = {
      {"", Defaults([](Fields& f) { f.wrap = false; })},
      {"w=\"200\"", Defaults([](Fields& f) { f.w = 200, f.h = 1000; })},
      {"w=\"200\" h=\"20\" wrap=\"false\"", Defaults([](Fields& f) { f.w = 200, f.h = 20, f.wrap = false; })},
      {"w=\"200\" h=\"20\" wrap=\"YeS\"", Defaults([](Fields& f) { f.w = 200, f.h = 20; })},
      {"w=\"200\" h=\"20\" wrap=\"On\"", Defaults([](Fields& f) { f.w = 200, f.h = 20; })},
      {"w=\"200\" h=\"20\" wrap=\"TRUE\"", Defaults([](Fields& f) { f.w = 200, f.h = 20; })},
      {"w=\"200\" h=\"20\" wrap=\"0\"", Defaults([](Fields& f) { f.w = 200, f.h = 20, f.wrap = false; })},
      {"w=\"8\" h=\"20\" wrap=\"1\"", Defaults([](Fields& f) { f.w = 8, f.h = 20, f.wrap = false; })},
      {"w=\"%0.25\" h=\"%0.5\"", Defaults([](Fields& f) { f.w = 200, f.h = 300; })},
      {"w=\"%1\" h=\"120\"", Defaults([](Fields& f) { f.w = 800, f.h = 120; })},
      {"scale=\"1.5\" font=\"3\"",
       Defaults([](Fields& f) { f.scaleX = 1.5f, f.scaleY = 1.5f, f.font = 3, f.wrap = false; })},
      {"color=\"red\" color1=\"gold\" color2=\"nosuch\" color3=\"0xFF102030\" color4=\"255\"",
       Defaults([](Fields& f) {
         // An unknown word in a numbered colour reads as opaque white, whereas a plain decimal is
         // taken as it stands: 255 has an alpha of zero.
         f.color = 0xFFFF0000u, f.c1 = 0xFFFFD700u, f.c2 = 0xFFFFFFFFu, f.c3 = 0xFF102030u, f.c4 = 255u;
         f.wrap = false;
       })},
      {"color=\"nosuch\" shadowcolor=\"nosuch\"",
       Defaults([](Fields& f) { f.color = 0xFFFFFFFFu, f.shadow = 0, f.wrap = false; })},
      {"shadowcolor=\"0x80000000\"",
       Defaults([](Fields& f) { f.shadow = 0x80000000u, f.shadowType = 0, f.wrap = false; })},
      {"shadowcolor=\"0x00FFFFFF\"", Defaults([](Fields& f) { f.shadow = 0x00FFFFFFu, f.wrap = false; })},
      {"shadowcolor=\"grey\" shadowtype=\"2\"",
       Defaults([](Fields& f) { f.shadow = 0xFF808080u, f.shadowType = 2, f.wrap = false; })},
      {"bgcolor=\"0x10\" discoloration=\"010\"",
       Defaults([](Fields& f) { f.bg = 16, f.discoloration = 8, f.wrap = false; })},
      {"bgcolor=\"red\" discoloration=\"4294967295\"",
       Defaults([](Fields& f) { f.bg = 0, f.discoloration = 0xFFFFFFFFu, f.wrap = false; })},
      {"align=\"right\" verticalalign=\"top\"",
       Defaults([](Fields& f) { f.hAlign = 2, f.vAlign = 3, f.wrap = false; })},
      {"align=\"left\" horizontalalign=\"4\" verticalalign=\"9\"",
       Defaults([](Fields& f) { f.hAlign = 4, f.vAlign = 0, f.wrap = false; })},
      {"align=\"Left\" verticalalign=\"bottom\"",
       Defaults([](Fields& f) { f.hAlign = 0, f.vAlign = 4, f.wrap = false; })},
  };
  for (const Case& c : cases) {
    // A new style for each case, because parsing keeps the values whose attributes are absent.
    CaptionStyle style;
    CaptionStyle::Parse(style, Parse("<caption " + c.attributes + "/>"));
    // The attributes are added to the message because they identify the failing case.
    EXPECT_EQ(Of(style), c.expected) << c.attributes;
  }
}

// The element names neither font nor colour, so both survive. It names no size either, yet width
// and height drop from 300 and 50 to 0, and a width of 0 switches wrapping off.
TEST_F(CaptionStyleParse, ReadsOverTheCurrentValuesButAlwaysSetsTheSize) {
  CaptionStyle style;
  style.fontSlot = 4;
  style.width = 300;
  style.height = 50;
  style.color = 0xFF00FF00u;
  CaptionStyle::Parse(style, Parse("<caption verticalalign=\"bottom\"/>"));
  EXPECT_EQ(style.fontSlot, 4);
  EXPECT_EQ(style.color, 0xFF00FF00u);
  EXPECT_EQ(style.verticalAlign, 4);
  EXPECT_EQ(style.width, 0.0f);
  EXPECT_EQ(style.height, 0.0f);
  EXPECT_FALSE(style.wrap);
}

// The fixture alias has the same name as the type under test, so the body has to write
// ::qlx::PanelRef in full.
TEST_F(PanelRef, NameSizesColoursAndHiddenParts) {
  // Registered before parsing, because the reference finds its panel by name.
  SceneRepository::Instance().RegisterPanel(MakeIntrusive<GUIPanel>(
      Parse("<panel name=\"frame\"><center><mesh><width>8</width><height>8</height></mesh>"
            "</center></panel>")));
  // Makes the percentage traceable: %0.5 of a width of 1000 is 500, while the plain height stays
  // 12.
  ReferenceSize::Set(1000, 400);
  ::qlx::PanelRef ref;
  ::qlx::PanelRef::Parse(ref, Parse("<panel name=\"frame\" width=\"%0.5\" height=\"12\" framecolor=\"red\">"
                                    "<hidepart>corner_lt</hidepart><hidepart>Center</hidepart>"
                                    "<hidepart>center</hidepart><hidepart>nothing</hidepart></panel>"));
  EXPECT_TRUE(ref.panel);
  EXPECT_EQ(ref.extraWidth, 500.0f);
  EXPECT_EQ(ref.extraHeight, 12.0f);
  EXPECT_EQ(ref.bgColor, 0xFFFFFFFFu);
  EXPECT_EQ(ref.frameColor, 0xFFFF0000u);
  // Four names leave two numbers: a name that is unknown or repeats another adds no entry to the
  // set.
  EXPECT_EQ(ref.hiddenParts, (std::set<int32_t>{0, 12}));

  // A marker that the second parse has to replace, since that element gives a bgcolor. It gives no
  // framecolor, so the red from the first parse must remain.
  ref.bgColor = 0x12345678u;
  ::qlx::PanelRef::Parse(ref,
                         Parse("<panel name=\"other\" width=\"nan\" height=\"-4\" bgcolor=\"0xFF000001\"/>"));
  // No panel called other is registered, so the earlier pointer must be cleared rather than kept.
  // The sizes nan and -4 both read as 0.
  EXPECT_FALSE(ref.panel);
  EXPECT_EQ(ref.extraWidth, 0.0f);
  EXPECT_EQ(ref.extraHeight, 0.0f);
  EXPECT_EQ(ref.bgColor, 0xFF000001u);
  EXPECT_EQ(ref.frameColor, 0xFFFF0000u);
}

}  // namespace
}  // namespace qlx::test::caption_style_test
