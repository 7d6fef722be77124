/*
 * Checks what showing, hiding, enabling, refreshing and changing the cursor of a component do to
 * its node, its input state and its handlers. SetUp loads the fixture's layout, starts the screen
 * and runs one visibility update, so the tests begin with nodes that already match the component
 * flags. Handlers append event numbers to the shared list fired, while marker widths on nodes tell
 * which event look was applied last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::component_visibility_test {
namespace {

std::vector<int32_t> fired;

void RecordEvent(int32_t event) { fired.push_back(event); }
void OnShow(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) { RecordEvent(kEventOnShow); }
void OnHide(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) { RecordEvent(kEventOnHide); }
void OnEnable(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) { RecordEvent(kEventOnEnable); }

// The width doubles as a marker: once this data is applied, the component's node reports it, so a
// check for 91 or 92 names the look that was used.
IntrusivePtr<EventData> Data(float width) {
  auto node = MakeIntrusive<SceneNode>();
  node->SetVisualProperties(VisualProperties(width, 10.0f, -1.0f, -1.0f));
  return MakeIntrusive<EventData>("", node);
}

class ComponentVisibility : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    fired.clear();
    LoadFile();
    ASSERT_TRUE(loaded);
    // Nodes follow the visibility flags only on a started screen, so this comes before the update.
    // A test that loads the layout again has to repeat both steps.
    screen->SetStarted(true);
    screen->GetRoot()->UpdateVisibility(true);
    ok = Find("okbutton");
  }
  IntrusivePtr<GUIComponent> ok;
};

TEST_F(ComponentVisibility, HidingAHoveredEnabledComponentShowsItsMouseoutLook) {
  ok->SetEventData(kEventMouseOut, Data(91.0f));
  ok->HandleEvent(kEventMouseIn, 0, 0);
  // No mouseout event is sent here. Hiding itself has to end the hover and apply the mouseout
  // data, which turns the width into 91.
  ok->SetVisible(false);
  EXPECT_EQ(ok->GetNode()->GetVisualProperties()->width, 91.0f);
  EXPECT_FALSE(ok->IsHovered());
  EXPECT_FALSE(ok->GetNode()->IsVisible());
}

TEST_F(ComponentVisibility, HidingAHoveredDisabledComponentKeepsItsLook) {
  IntrusivePtr<GUIComponent> disabled = Find("disabled");
  disabled->SetEventData(kEventMouseOut, Data(92.0f));
  screen->SetInputFocus(true);
  disabled->HandleEvent(kEventMouseIn, 0, 0);
  ASSERT_TRUE(disabled->IsHovered());
  // A disabled component does not take the mouseout look, so the width stays 80 instead of
  // becoming 92, yet the hover flag is still cleared.
  disabled->SetVisible(false);
  EXPECT_EQ(disabled->GetNode()->GetVisualProperties()->width, 80.0f);
  EXPECT_FALSE(disabled->IsHovered());
}

TEST_F(ComponentVisibility, OnlyChangesFire) {
  ok->SetHandler(kEventOnShow, &OnShow);
  ok->SetHandler(kEventOnHide, &OnHide);
  ok->SetHandler(kEventOnEnable, &OnEnable);
  // The button starts enabled and visible, so this call and the next change nothing and fire
  // nothing. Of the three calls after them the second hide is a repeat, which leaves one hide
  // followed by one show.
  ok->SetEnabled(true);
  ok->SetVisible(true);
  ok->SetVisible(false);
  ok->SetVisible(false);
  ok->SetVisible(true);
  EXPECT_EQ(fired, (std::vector<int32_t>{kEventOnHide, kEventOnShow}));
}

TEST_F(ComponentVisibility, NodesFollowTheFlagsOnlyOnceTheScreenStarted) {
  // The second load gives a screen that SetUp has neither started nor updated, so a component's
  // flag and its node can still differ.
  LoadFile();
  IntrusivePtr<GUIComponent> hidden = Find("hidden");
  IntrusivePtr<GUIComponent> title = Find("title");
  EXPECT_TRUE(hidden->GetNode()->IsVisible());
  title->SetVisible(false);
  EXPECT_TRUE(title->GetNode()->IsVisible());
  screen->SetStarted(true);
  screen->GetRoot()->UpdateVisibility(true);
  EXPECT_FALSE(hidden->GetNode()->IsVisible());
  EXPECT_FALSE(title->GetNode()->IsVisible());
  // Hiding a parent takes the nodes below it along but leaves their own flags alone: okbutton
  // returns together with frame, while hidden stays off because of its own flag.
  Find("frame")->SetVisible(false);
  EXPECT_FALSE(Find("okbutton")->GetNode()->IsVisible());
  Find("frame")->SetVisible(true);
  EXPECT_TRUE(Find("okbutton")->GetNode()->IsVisible());
  EXPECT_FALSE(hidden->GetNode()->IsVisible());
}

TEST_F(ComponentVisibility, HidingASizedComponentMarksThePointerState) {
  screen->SetCursorRefreshWanted(false);
  ok->SetVisible(false);
  EXPECT_TRUE(screen->IsCursorRefreshWanted());
}

TEST_F(ComponentVisibility, RefreshDisarmsAndForgetsTheSubtree) {
  ok->Input().hotkeyArmed = true;
  ok->Input().mousePressed = true;
  ok->Input().fingerPressed = true;
  ok->Input().dragStarted = true;
  ok->SetCursor(3);
  // Refreshing the parent is enough to reset the four input flags of okbutton below it. The cursor
  // is a setting, not input state, and survives.
  Find("frame")->Refresh();
  EXPECT_FALSE(ok->Input().hotkeyArmed);
  EXPECT_FALSE(ok->Input().mousePressed);
  EXPECT_FALSE(ok->Input().fingerPressed);
  EXPECT_FALSE(ok->Input().dragStarted);
  EXPECT_EQ(ok->GetCursor(), 3);
}

TEST_F(ComponentVisibility, SetCursorMarksOnlyOnChange) {
  screen->SetCursorRefreshWanted(false);
  // The cursor is already 1, so this is no change and asks for no refresh. Going to 0 is a change,
  // and it also stops the component from taking mouse input.
  ok->SetCursor(1);
  EXPECT_FALSE(screen->IsCursorRefreshWanted());
  ok->SetCursor(0);
  EXPECT_TRUE(screen->IsCursorRefreshWanted());
  EXPECT_FALSE(ok->TakesMouseInput());
}

}  // namespace
}  // namespace qlx::test::component_visibility_test
