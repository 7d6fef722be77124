/*
 * Loads progress bars from small layout snippets and checks the scene nodes they build. Make wraps
 * attributes and children in an element, loads it through the fixture and looks the bar up by
 * name; Horizontal adds a fixed style and size on top. A test then sets a value, indicator or
 * animation and reads the fill, the frames and the container back. Describe and Pieces turn those
 * nodes into plain records, so a whole frame is compared at once. Animation depends on the test
 * clock, which has to be advanced before Update is called.
 */
#include "engine/gui/widget/GUIProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/style/GUIProgressbarStyle.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/widget/WidgetFixture.h"

namespace qlx::test::gui_progress_bar_test {
namespace {

// What a piece of a frame or of the fill shows: place, mirror, texture width, drawn width, pivot x and
// texture offset x.
struct Piece {
  float x = 0.0f;
  float z = 0.0f;
  float scaleX = 1.0f;
  // The two widths differ when a slice is stretched: a body taken from one texture column and
  // drawn 50 pixels long has width 1 and drawn 50.
  float width = 0.0f;
  float drawn = 0.0f;
  float pivot = 0.0f;
  float textureX = 0.0f;

  // Floats are compared exactly, so expected numbers have to come out without rounding. Values
  // such as 0.0625 are used for that: times 100 it is exactly 6.25.
  bool operator==(const Piece&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Piece& p) {
    return out << "{x " << p.x << ", z " << p.z << ", sx " << p.scaleX << ", w " << p.width << ", drawn "
               << p.drawn << ", pivot " << p.pivot << ", tx " << p.textureX << "}";
  }
};

// Position, scale and visual properties are dereferenced unchecked, so this suits only drawn
// pieces that carry all three.
Piece Describe(const SceneNode& node) {
  const VisualProperties& looks = *node.GetVisualProperties();
  return Piece{node.GetPosition()->x, node.GetPosition()->z, node.GetScale()->x,  looks.width,
               looks.boundwidth,      looks.anchorx,         looks.textureoffsetx};
}

// The fixture has the widget's name so that test reports read GUIProgressBar.SomeTest. It hides
// the widget inside this namespace, which is why the widget is written as qlx::GUIProgressBar
// throughout.
class GUIProgressBar : public WidgetFixture {
 protected:
  using Bar = IntrusivePtr<qlx::GUIProgressBar>;

  // A bar named "b" from a "progressbar" element with the attributes and children.
  Bar Make(std::string_view attributes, std::string_view children = "") {
    LoadWidget(std::string(R"(<progressbar name="b" )") + std::string(attributes) + ">" +
               std::string(children) + "</progressbar>");
    // Null stands for a layout that did not load; callers assert on the bar before they use it.
    if (!loaded) return nullptr;
    return DynamicPointerCast<qlx::GUIProgressBar>(screen->FindBaseObject("b", nullptr));
  }
  // A horizontal bar of the test style, 100 long and 20 thick.
  Bar Horizontal(std::string_view more = "") {
    return Make(std::string(R"(style="progress_test" vertical="0" length="100" thikness="20" )") +
                std::string(more));
  }

  // The pieces below a node, left to right (at the same x unmirrored before mirrored, wider first).
  static std::vector<Piece> Pieces(const SceneNode& node) {
    std::vector<Piece> pieces;
    for (const auto& child : Children(node)) pieces.push_back(Describe(*child));
    // Child order is not part of what is tested, so it is normalised here. The left cap and the
    // body both start at x -50 unmirrored, and only the third key, 16 against 1, puts the cap
    // first.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
      if (a.x != b.x) return a.x < b.x;
      return a.scaleX != b.scaleX ? a.scaleX > b.scaleX : a.width > b.width;
    });
    return pieces;
  }
};

// A change is stored only if it is large enough after clamping: 0.5 to 0.5004 moves by 0.0004 and
// is dropped, 0.5 to 0.502 moves by 0.002 and is taken. NaN keeps the old value, as it could not
// be ordered against any limit.
TEST_F(GUIProgressBar, SetValueClampsAndIgnoresChangesBelowOneThousandth) {
  struct Case {
    float from;
    float to;
    float stored;
    bool rebuilt;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.0f, 1.5f, 1.0f, true},     {0.5f, -1.0f, 0.0f, true}, {0.5f, 0.5004f, 0.5f, false},
      {0.5f, 0.502f, 0.502f, true}, {0.5f, nan, 0.5f, false},  {0.3f, 0.3004f, 0.3f, false},
  };
  for (const Case& c : cases) {
    Bar bar = Horizontal();
    ASSERT_TRUE(bar);
    bar->SetValue(c.from);
    // A rebuild is recognised by a new fill node. Holding the old one keeps it alive, so its
    // address cannot be reused by the new node and hide the rebuild.
    const IntrusivePtr<SceneNode> before = bar->GetFill();
    bar->SetValue(c.to);
    EXPECT_EQ(bar->GetValue(), c.stored) << c.from << " -> " << c.to;
    EXPECT_EQ(bar->GetFill() != before, c.rebuilt) << c.from << " -> " << c.to;
  }
}

TEST_F(GUIProgressBar, IndicatorStepsOutsideTheStyleAreRefusedAndOnlyAnimationSwitchesRebuild) {
  Bar bar = Horizontal(R"(value="0.5")");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetIndicatorMax(), 2);
  struct Case {
    int32_t step;
    bool answer;
    int32_t kept;
    bool rebuilt;
  };
  // The cases share one bar and run in order: the last one answers true without a rebuild only
  // because the case before it already stored step 2.
  const Case cases[] = {{3, false, 0, false}, {-1, false, 0, false}, {2, true, 2, true}, {2, true, 2, false}};
  for (const Case& c : cases) {
    const IntrusivePtr<SceneNode> before = bar->GetFill();
    EXPECT_EQ(bar->SetIndicator(c.step), c.answer) << c.step;
    EXPECT_EQ(bar->GetIndicator(), c.kept) << c.step;
    EXPECT_EQ(bar->GetFill() != before, c.rebuilt) << c.step;
  }
  IntrusivePtr<SceneNode> before = bar->GetFill();
  // Going from 0 to 4 turns animation on and needs a different fill.
  bar->SetAnimation(4);
  EXPECT_NE(bar->GetFill(), before);
  before = bar->GetFill();
  // From 4 to 6 the fill is animated before and after, so only the speed changes and the node
  // stays.
  bar->SetAnimation(6);
  EXPECT_EQ(bar->GetFill(), before);
  EXPECT_EQ(bar->GetAnimation(), 6);
}

TEST_F(GUIProgressBar, TheAnimatedFillStepsEvery25MsAndWrapsAtItsDrawnWidth) {
  Bar bar = Horizontal(R"(value="0.5" animation="3")");
  ASSERT_TRUE(bar && bar->GetAnimatedFill());
  EXPECT_EQ(bar->GetWrapWidth(), 32.0f);
  // Reads the node itself, so the loop can check that the bar's own offset and the one drawn
  // agree.
  const auto offset = [&] { return bar->GetAnimatedFill()->GetVisualProperties()->textureoffsetx; };
  struct Step {
    int64_t advance;
    float expected;
  };
  // The first pass steps: 0 - 3 falls below 0 and becomes the drawn width.
  const Step steps[] = {{100, 32.0f}, {24, 32.0f}, {1, 29.0f}, {25, 26.0f}, {10, 26.0f}};
  // An update moves the offset once at most, however much time has passed: the first 100 ms give
  // one step, not four. After 24 ms nothing moves; 1 ms more completes the 25 and 32 becomes 29.
  for (const Step& s : steps) {
    AdvanceTime(s.advance);
    bar->Update();
    EXPECT_EQ(offset(), s.expected) << "after +" << s.advance;
    EXPECT_EQ(bar->GetTextureOffset(), s.expected);
  }
  // Backwards past the drawn width: 26 + 4 + 4 = 34 > 32 becomes 0.
  bar->SetAnimation(-4);
  // The offset continues from 26 because changing the speed keeps the fill. The 10 ms already
  // waited add no extra step: 35 ms still give one move, to 30.
  for (const float expected : {30.0f, 0.0f}) {
    AdvanceTime(25);
    bar->Update();
    EXPECT_EQ(offset(), expected);
  }
}

// The filled length is value times 100. At 0.0625 that is 6.25, less than the corner of 10, so
// only the left cap is drawn; without a corner the same value gives a body 6.25 long. The body
// starts at -50, beneath the cap, and its texture offset 15 is the last column of the 16-wide
// piece. The right cap appears at the full value.
TEST_F(GUIProgressBar, CapsAndFillFollowTheCornerWidth) {
  struct Case {
    const char* style;
    float value;
    std::vector<Piece> fill;
  };
  // Corner 10 on 100 pixels: the body needs a value above 0.1. The caps are the whole still piece.
  const Piece leftCap{-50.0f, 0.0f, 1.0f, 16.0f, 16.0f, 0.0f, 0.0f};
  // Mirrored around its pivot at the right end, so it extends inwards from x 50.
  const Piece rightCap{50.0f, 0.0f, -1.0f, 16.0f, 16.0f, 0.0f, 0.0f};
  const Case cases[] = {
      {"progress_test", 0.0005f, {}},
      {"progress_test", 0.05f, {leftCap}},
      {"progress_test", 0.5f, {leftCap, Piece{-50.0f, 0.0f, 1.0f, 1.0f, 50.0f, 0.0f, 15.0f}}},
      {"progress_test", 1.0f, {leftCap, Piece{-50.0f, 0.0f, 1.0f, 1.0f, 100.0f, 0.0f, 15.0f}, rightCap}},
      {"progress_test", 0.0625f, {leftCap}},
      {"progress_nocorner", 0.0625f, {Piece{-50.0f, 0.0f, 1.0f, 1.0f, 6.25f, 0.0f, 15.0f}}},
  };
  for (const Case& c : cases) {
    Bar bar = Make(std::string("style=\"") + c.style + R"(" vertical="0" length="100" thikness="20")");
    ASSERT_TRUE(bar);
    bar->SetValue(c.value);
    EXPECT_EQ(Pieces(*bar->GetFill()), c.fill) << c.style << " at " << c.value;
  }
}

// Unlike the still body, which stretches a single column, the animated one shows as much texture
// as it is long: 0.25 × 100 gives 25 for both widths. Its texture offset is 0 until an update
// moves it.
TEST_F(GUIProgressBar, TheAnimatedPieceIsDrawnAtTheValueFromTheStart) {
  Bar bar = Horizontal(R"(value="0.25" animation="5")");
  ASSERT_TRUE(bar && bar->GetAnimatedFill());
  // The piece's drawn width (32) became the wrap width; texture and drawn width are value × length.
  EXPECT_EQ(Describe(*bar->GetAnimatedFill()), (Piece{-50.0f, 0.0f, 1.0f, 25.0f, 25.0f, 0.0f, 0.0f}));
  EXPECT_EQ(bar->GetWrapWidth(), 32.0f);
  EXPECT_EQ(Pieces(*bar->GetFill()).size(), 2u);  // the left cap and the animated piece
}

TEST_F(GUIProgressBar, FramesSpanTheLengthInsideAScaledContainer) {
  Bar bar = Horizontal();
  ASSERT_TRUE(bar);
  const SceneNode& container = *bar->GetContainer();
  EXPECT_EQ(*container.GetRotation(), 0.0f);
  // Thickness 20 over a foreground drawn 10 high.
  EXPECT_EQ(container.GetScale()->x, 1.0f);
  // Only the thickness is reached by scaling, 20 / 10 = 2. The length is built from the pieces, so
  // x stays 1 and the ends are not distorted.
  EXPECT_EQ(container.GetScale()->y, 2.0f);
  // The three pieces add up to the length: 20 at the start, 100 - 20 - 20 = 60 in the middle and a
  // mirrored 20 that ends at x 50.
  const std::vector<Piece> frame = {
      Piece{-50.0f, 0.0f, 1.0f, 20.0f, 20.0f, 0.0f, 0.0f},
      // The slice of the piece's last column starts where the start piece ends.
      Piece{-30.0f, 0.0f, 1.0f, 1.0f, 60.0f, 0.0f, 19.0f},
      Piece{50.0f, 0.0f, -1.0f, 20.0f, 20.0f, 0.0f, 0.0f},
  };
  EXPECT_EQ(Pieces(*bar->GetForegroundFrame()), frame);
  EXPECT_EQ(Pieces(*bar->GetBackgroundFrame()), frame);
  // Each frame sits at its piece's depth.
  EXPECT_EQ(bar->GetForegroundFrame()->GetPosition()->z, 0.0f);
  // The depth is carried by the frame node while its pieces stay at z 0, so it is not counted
  // twice.
  EXPECT_EQ(bar->GetBackgroundFrame()->GetPosition()->z, 0.5f);
  EXPECT_TRUE(container.HasChild(bar->GetForegroundFrame().get()));
  EXPECT_TRUE(container.HasChild(bar->GetBackgroundFrame().get()));
  EXPECT_TRUE(container.HasChild(bar->GetFill().get()));
}

TEST_F(GUIProgressBar, ABarIsVerticalByDefaultAndMeasuresItsLengthAgainstTheHeight) {
  // Set before loading, because shares such as %0.5 are resolved against it: upright, the length
  // is 0.5 × 600 and the thickness 0.05 × 800; lying flat, the two sides swap.
  ReferenceSize::Set(800.0f, 600.0f);
  Bar bar = Make(R"(style="progress_test" length="%0.5" thikness="%0.05")");
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->IsVertical());
  EXPECT_EQ(bar->GetLength(), 300.0f);
  EXPECT_EQ(bar->GetThickness(), 40.0f);  // across a vertical bar: against the width
  // Minus half pi, a quarter turn: an upright bar is laid out along x like a flat one and turned
  // by its container.
  EXPECT_EQ(*bar->GetContainer()->GetRotation(), -1.5707964f);

  Bar flat = Make(R"(style="progress_test" vertical="0" length="%0.5" thikness="%0.05")");
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->GetLength(), 400.0f);
  EXPECT_EQ(flat->GetThickness(), 30.0f);
  EXPECT_EQ(*flat->GetContainer()->GetRotation(), 0.0f);
}

TEST_F(GUIProgressBar, PositionAndCornersPlaceTheBar) {
  Bar placed =
      Make(R"(style="progress_test" vertical="0" length="100")", "<position><x>5</x><y>6</y></position>");
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->GetRoot()->GetPosition().x, 5.0f);
  EXPECT_EQ(placed->GetRoot()->GetPosition().y, 6.0f);

  // The corners replace the length and thickness attributes: 70 + 50 = 120 and 15 + 5 = 20. The
  // root goes to their middle, (10, 5).
  Bar cornered = Make(R"(style="progress_test" vertical="0")",
                      "<lefttop><x>-50</x><y>-5</y></lefttop><rightbottom><x>70</x><y>15</y></rightbottom>");
  ASSERT_TRUE(cornered);
  EXPECT_EQ(cornered->GetLength(), 120.0f);
  EXPECT_EQ(cornered->GetThickness(), 20.0f);
  EXPECT_EQ(cornered->GetRoot()->GetPosition().x, 10.0f);
  EXPECT_EQ(cornered->GetRoot()->GetPosition().y, 5.0f);
}

TEST_F(GUIProgressBar, ThicknessAndScaleFallBackSafely) {
  struct Case {
    const char* attributes;
    float thickness;
    float scaleY;
    bool frames;
  };
  const Case cases[] = {
      // No thickness: the foreground's drawn height.
      {R"(style="progress_test" vertical="0" length="100" thikness="0")", 10.0f, 1.0f, true},
      // No foreground: the thickness stays and nothing scales.
      {R"(style="progress_noforeground" vertical="0" length="100" thikness="0")", 0.0f, 1.0f, true},
      // A foreground drawn 0 high: no scale.
      {R"(style="progress_flat" vertical="0" length="100" thikness="20")", 20.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    Bar bar = Make(c.attributes);
    ASSERT_TRUE(bar) << c.attributes;
    EXPECT_EQ(bar->GetThickness(), c.thickness) << c.attributes;
    // The scale is thickness over the foreground's drawn height, 10 / 10 in the first case. The
    // other two have no height to divide by and keep 1.
    EXPECT_EQ(bar->GetContainer()->GetScale()->y, c.scaleY) << c.attributes;
  }
}

TEST_F(GUIProgressBar, ABarOfNoLengthDrawsItsFramesOnly) {
  // A style without a corner is needed for an empty fill, since a left cap would be drawn even on
  // a bar without length.
  Bar bar = Make(R"(style="progress_nocorner" vertical="0" length="0" thikness="10" value="0.5")");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetValue(), 0.5f);
  EXPECT_TRUE(bar->GetForegroundFrame());
  EXPECT_TRUE(Children(*bar->GetFill()).empty());
}

TEST_F(GUIProgressBar, TheFillLiesOneLayerAboveAndFollowsTheRootsVisibility) {
  Bar bar = Horizontal(R"(value="0.5")");
  ASSERT_TRUE(bar);
  // The owner's layers were applied over the bar's when the owner was built; the bar's update restores
  // its fill's.
  bar->Update();
  const int32_t layer = bar->GetContainer()->GetLayer();
  EXPECT_EQ(layer, screen->GetScreenLayer());
  EXPECT_EQ(bar->GetFill()->GetLayer(), layer + 1);
  for (const auto& piece : Children(*bar->GetFill())) EXPECT_EQ(piece->GetLayer(), layer + 1);
  EXPECT_TRUE(bar->GetFill()->IsVisible());
  bar->GetRoot()->SetVisible(false);
  // The new value builds new nodes, which have to take over the root's hidden state or they would
  // show up on a hidden bar.
  bar->SetValue(0.8f);
  EXPECT_FALSE(bar->GetFill()->IsVisible());
  for (const auto& piece : Children(*bar->GetFill())) EXPECT_FALSE(piece->IsVisible());
  // A later pass of the owner's layers is undone by the bar's update.
  bar->GetContainer()->SetLayer(layer, true);
  bar->Update();
  EXPECT_EQ(bar->GetFill()->GetLayer(), layer + 1);
}

TEST_F(GUIProgressBar, WithoutAStyleItWarnsAndReadsNothingAfterTheGeometry) {
  LoadWidget("");
  ASSERT_TRUE(loaded);
  const IntrusivePtr<GUIComponent> holder = Find("holder");
  ASSERT_TRUE(holder);
  // Constructed directly, because a bar with an unknown style cannot be found by name and Make
  // would return null.
  auto bar = MakeIntrusive<qlx::GUIProgressBar>(
      *holder, TestScreen::ParseLayout(R"(<progressbar name="b" style="nosuch" vertical="0" length="100" )"
                                       R"(value="0.5" indicator="1" animation="3">)"
                                       R"(<position><x>5</x></position></progressbar>)"));
  EXPECT_EQ(Logged("GUIProgressBar: invalid style!"), 1u);
  EXPECT_FALSE(bar->GetRoot());
  EXPECT_FALSE(bar->GetContainer());
  // Value, indicator and animation keep their zeros although the element gives 0.5, 1 and 3.
  EXPECT_EQ(bar->GetValue(), 0.0f);
  EXPECT_EQ(bar->GetIndicator(), 0);
  EXPECT_EQ(bar->GetAnimation(), 0);
  EXPECT_EQ(screen->FindBaseObject("b", nullptr), nullptr);
  bar->SetValue(0.7f);  // no parts to build
  bar->Update();
}

TEST_F(GUIProgressBar, TheSampleLayoutDeclaresAVerticalAndAHorizontalBar) {
  ReferenceSize::Set(800.0f, 600.0f);
  LoadFile("/-gui/test/tabs.xml");
  ASSERT_TRUE(loaded);
  const Bar standing = DynamicPointerCast<qlx::GUIProgressBar>(screen->FindBaseObject("experience", nullptr));
  ASSERT_TRUE(standing);
  EXPECT_TRUE(standing->IsVertical());
  EXPECT_EQ(standing->GetLength(), 300.0f);
  EXPECT_EQ(standing->GetThickness(), 20.0f);
  EXPECT_EQ(standing->GetValue(), 0.4f);
  EXPECT_EQ(standing->GetIndicator(), 1);
  EXPECT_EQ(standing->GetAnimation(), 2);
  EXPECT_TRUE(standing->GetAnimatedFill());
  EXPECT_EQ(standing->GetRoot()->GetPosition().x, 300.0f);
  const Bar lying = DynamicPointerCast<qlx::GUIProgressBar>(screen->FindBaseObject("loading", nullptr));
  ASSERT_TRUE(lying);
  EXPECT_FALSE(lying->IsVertical());
  EXPECT_EQ(lying->GetLength(), 400.0f);
  EXPECT_EQ(lying->GetThickness(), 16.0f);  // the foreground's drawn height
  EXPECT_EQ(lying->GetValue(), 0.75f);
}

TEST_F(GUIProgressBar, HostileAttributesGiveDefinedResults) {
  Bar bar = Make(R"(style="progress_test" vertical="0" length="-50" thikness="nan" value="0.5" )"
                 R"(indicator="99" animation="-2147483648")");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetLength(), -50.0f);
  EXPECT_EQ(bar->GetThickness(), 10.0f);
  EXPECT_EQ(bar->GetIndicator(), 0);
  EXPECT_EQ(bar->GetAnimation(), std::numeric_limits<int32_t>::min());
  // No body on a bar without length; the left cap only.
  EXPECT_EQ(Children(*bar->GetFill()).size(), 1u);
  // This bar has a real length and so an animated body. Its first step is 0 + 2147483648, which
  // does not fit in 32 signed bits, so the result must not pass through an int32_t negation.
  Bar racing = Horizontal(R"(value="0.5" animation="-2147483648")");
  ASSERT_TRUE(racing && racing->GetAnimatedFill());
  racing->Update();
  EXPECT_EQ(racing->GetTextureOffset(), 0.0f);  // far past the wrap width
  Bar valueless = Make(R"(style="progress_test" vertical="0" length="100" value="abc")");
  ASSERT_TRUE(valueless);
  EXPECT_EQ(valueless->GetValue(), 0.0f);
}

}  // namespace
}  // namespace qlx::test::gui_progress_bar_test
