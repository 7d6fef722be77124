/*
 * Feeds the layout loader damaged or hostile input and checks that each case ends in a defined
 * result. Some defects cost only the affected part, so the screen still loads with defaults or a
 * shortened tree, while others fail the whole load. Log lines are counted as well, so that one
 * defect does not fill the log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::layout_bad_input_test {
namespace {

using LayoutBadInput = GuiFixture;

// The component that includes its own file stays in the tree without children, and the single log
// line shows that the recursion ends at the first repeat.
TEST_F(LayoutBadInput, ACyclicIncludeIsRefusedOnce) {
  LoadText(Layout(R"(<include file="/sample/gui/layout_cycle.xml"/>)"));
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Logged("Unable to load GUIComponent from /sample/gui/layout_cycle.xml: cyclic include"), 1u);
  ASSERT_TRUE(Find("cycle"));
  EXPECT_TRUE(Find("cycle")->GetChildren().empty());
}

TEST_F(LayoutBadInput, BadValuesReadSafely) {
  LoadFile("/sample/gui/layout_bad.xml");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(screen->GetRoot()->GetName(), "first");
  IntrusivePtr<GUIComponent> sizes = Find("sizes");
  ASSERT_TRUE(sizes);
  EXPECT_EQ(sizes->GetWidth(), 0);
  // Height and centre Y must stop at the int32 limits and not wrap round.
  EXPECT_EQ(sizes->GetHeight(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(sizes->GetCenterX(), 0);
  EXPECT_EQ(sizes->GetCenterY(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(sizes->GetCaptionStyle().scaleX, 1.0f);
  EXPECT_EQ(sizes->GetLayer(), -5);
  EXPECT_EQ(sizes->GetHotkey(), 0);
  EXPECT_EQ(sizes->GetType(), -1);
  for (int32_t event = 0; event < kGUIEventCount; ++event) EXPECT_EQ(sizes->GetScript(event), "");
  EXPECT_EQ(sizes->GetEventDataMap().count("orphan"), 0u);
  EXPECT_EQ(Logged("SceneRepository::ParsePanel: invalid panel: nosuchpanel"), 1u);
}

TEST_F(LayoutBadInput, TruncatedAndEmptyLayoutsDoNotLoad) {
  for (const char* text : {"", "<screen><rootcomponent><name>x", "<screen", "not xml at all"}) {
    SCOPED_TRACE(text);
    LoadText(text);
    EXPECT_FALSE(loaded);
  }
  LoadFile("/sample/gui/no_such_layout.xml");
  EXPECT_FALSE(loaded);
}

std::string Nested(int32_t depth) {
  std::string nested;
  for (int32_t i = 0; i < depth; ++i) nested += "<component name=\"n" + std::to_string(i) + "\">";
  for (int32_t i = 0; i < depth; ++i) nested += "</component>";
  return nested;
}

// Names start at n0, so n99 is the hundredth nested component and the last one kept. The 140 below
// it are dropped with one message, and the load succeeds. At 300 levels the load itself fails.
TEST_F(LayoutBadInput, DeepNestingStopsWithOneLine) {
  LoadText(Layout(Nested(240)));
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Logged("GUIComponent::Load: components nested too deep in inline.xml"), 1u);
  EXPECT_TRUE(Find("n99"));
  EXPECT_FALSE(Find("n100"));
  LoadText(Layout(Nested(300)));
  EXPECT_FALSE(loaded);
}

}  // namespace
}  // namespace qlx::test::layout_bad_input_test
