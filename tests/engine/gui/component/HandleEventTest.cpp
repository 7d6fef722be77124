/*
 * Pins down how a component decides, from the event and its own state, whether to apply event
 * data, call the handler, play a sound and mark the screen's hint and cursor for refresh. The
 * layout used by most tests nests inner in box; events are sent directly or arise from FireClick,
 * SetEnabled and SetVisible. The results are read from the node width left by applied data, the
 * recorded handler calls and the played sounds. These traces outlast a single event, so tests
 * clear them or use distinct widths to tell steps apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::handle_event_test {
namespace {

struct Call {
  std::string name;
  int32_t x;
  int32_t y;
};
// Handlers are free functions without state of their own, so their calls end up in this shared
// list. SetUp empties it, and a test whose preparation can already trigger a handler has to clear
// it again.
std::vector<Call> calls;

void Record(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  calls.push_back({sender->GetName(), x, y});
}

// Changes the component while its own event is still being handled, which is the re-entrant case
// for HandleEvent.
void HideSender(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) { sender->SetVisible(false); }

// The width of the node that marks which event data was applied last.
float Mark(const GUIComponent& c) { return c.GetNode() ? c.GetNode()->GetVisualProperties()->width : -1.0f; }

IntrusivePtr<EventData> Data(float width, const std::string& sound = "") {
  auto node = MakeIntrusive<SceneNode>();
  node->SetVisualProperties(VisualProperties(width, 10.0f, -1.0f, -1.0f));
  return MakeIntrusive<EventData>(sound, node);
}

class HandleEvent : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    calls.clear();
    // Global fallback sounds for buttons that have no data for the event; fixed paths let a test
    // compare them by name.
    ComponentGlobals::Instance().buttonClickSound = "/sound/mouseclick.ogg";
    ComponentGlobals::Instance().buttonOverSound = "/sound/mouseover.ogg";
    LoadText(Layout(R"(<component><name>box</name><width>20</width><height>20</height>
                         <event><name>create</name><node><mesh width="1" height="10"/></node></event>
                         <component><name>inner</name><event><name>create</name><node><mesh width="1" height="10"/>
                         </node></event></component></component>)"));
    ASSERT_TRUE(loaded);
    box = Find("box");
    inner = Find("inner");
    // Drops whatever loading the layout may have played, so a test compares just the sounds of its
    // own events.
    sounds->played.clear();
  }

  // A fresh box without children or event data of its own.
  void LoadBareBox() {
    // Looks up box again but not inner, which goes on referring to the layout loaded before. The
    // create data starts the node at width 1, distinct from the marker widths used later.
    LoadText(
        Layout(R"(<component><name>box</name><event><name>create</name><node><mesh width="1" height="10"/>
                       </node></event></component>)"));
    box = Find("box");
  }

  IntrusivePtr<GUIComponent> box;
  IntrusivePtr<GUIComponent> inner;
};

TEST_F(HandleEvent, DataAndHandlerFollowTheFlags) {
  // The last two columns are separate because data and handler follow different rules. A click
  // needs the component enabled and visible for both. Onenable, ondisable and destroy still apply
  // their data on a disabled or hidden component, without calling the handler. Onhide on an
  // enabled but hidden component is the reverse: the handler runs and the data is left alone.
  const struct {
    const char* label;
    int32_t event;
    bool enabled;
    bool visible;
    bool applied;
    bool handled;
  } cases[] = {
      {"click live", kEventClick, true, true, true, true},
      {"click disabled", kEventClick, false, true, false, false},
      {"click hidden", kEventClick, true, false, false, false},
      {"onenable disabled", kEventOnEnable, false, true, true, false},
      {"ondisable hidden", kEventOnDisable, true, false, true, false},
      {"destroy hidden", kEventDestroy, true, false, true, false},
      {"onhide enabled hidden", kEventOnHide, true, false, false, true},
      {"onhide disabled", kEventOnHide, false, false, false, false},
      {"mousemove live", kEventMouseMove, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new box for each case, because width 33 left by an earlier case would pass for data
    // applied in this one.
    LoadBareBox();
    box->SetEventData(c.event, Data(33.0f));
    box->SetHandler(c.event, &Record);
    box->SetEnabled(c.enabled);
    box->SetVisible(c.visible);
    // Setting the flags can fire events itself: in the enabled onhide case SetVisible(false) may
    // already have called Record, which would make the count 2 instead of 1.
    calls.clear();
    box->HandleEvent(c.event, 7, 8);
    EXPECT_EQ(Mark(*box) == 33.0f, c.applied);
    EXPECT_EQ(calls.size(), c.handled ? 1u : 0u);
  }
}

// Widths tell the looks apart: 10 is hovered, 20 is left by the pointer, 30 is disabled. Disabling
// a hovered box ends at 20 when it has no disabled data, and at 30 when it has.
TEST_F(HandleEvent, DisablingUnderThePointerEndsTheHoverLook) {
  const struct {
    const char* label;
    bool ownDisabledLook;
    float shown;
  } cases[] = {
      {"the mouse-out look in place of a disabled one", false, 20.0f},
      {"its own disabled look", true, 30.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LoadBareBox();
    box->SetEventData(kEventMouseIn, Data(10.0f));
    box->SetEventData(kEventMouseOut, Data(20.0f));
    if (c.ownDisabledLook) box->SetEventData(kEventOnDisable, Data(30.0f));
    box->HandleEvent(kEventMouseIn, 0, 0);
    ASSERT_EQ(Mark(*box), 10.0f);
    box->SetEnabled(false);
    EXPECT_EQ(Mark(*box), c.shown);
  }
  // Not under the pointer: a component without a disabled look keeps what it shows.
  box->SetEnabled(true);
  // The last case left width 30. With the disabled data gone, a change to 40 would mean that the
  // mouseout look was applied although the pointer was not on the box.
  box->SetEventData(kEventOnDisable, nullptr);
  box->SetEventData(kEventMouseOut, Data(40.0f));
  box->SetEnabled(false);
  EXPECT_EQ(Mark(*box), 30.0f);
}

TEST_F(HandleEvent, ButtonSoundsOnlyWithoutData) {
  // Without click data the global click sound plays. Once data is set, its own sound replaces the
  // global one, and mousein, which still has no data, falls back to the global over sound.
  box->FireClick(true);
  box->SetEventData(kEventClick, Data(5.0f, "/sound/own.ogg"));
  box->FireClick(true);
  box->HandleEvent(kEventMouseIn, 0, 0);
  EXPECT_EQ(sounds->played,
            (std::vector<std::string>{"/sound/mouseclick.ogg", "/sound/own.ogg", "/sound/mouseover.ogg"}));
  // Type 2 is a label, and the fallback sounds belong to buttons, so a click without data stays
  // silent.
  box->SetType(2);
  sounds->played.clear();
  box->SetEventData(kEventClick, nullptr);
  box->FireClick(true);
  EXPECT_TRUE(sounds->played.empty());
}

TEST_F(HandleEvent, FireClickIsFromNowhere) {
  box->SetHandler(kEventClick, &Record);
  box->SetHandler(kEventRightClick, &Record);
  // The argument picks the click or the right click. Neither has a pointer position, so handlers
  // receive -10000 and must not take the coordinates for a place on the screen.
  box->FireClick(true);
  box->FireClick(false);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].x, -10000);
  EXPECT_EQ(calls[0].y, -10000);
  EXPECT_EQ(calls[1].x, -10000);
}

TEST_F(HandleEvent, AClickThatHidesItsComponentAppliesMouseoutOnce) {
  box->SetEventData(kEventMouseOut, Data(44.0f));
  box->SetHandler(kEventClick, &HideSender);
  box->HandleEvent(kEventMouseIn, 0, 0);
  ASSERT_TRUE(box->IsHovered());
  // The handler hides box in the middle of the click. That ends the hover through the mouseout
  // look, and the rest of the click handling must leave width 44 in place.
  box->FireClick(true);
  EXPECT_FALSE(box->IsHovered());
  EXPECT_EQ(Mark(*box), 44.0f);
}

TEST_F(HandleEvent, DestroyReachesEveryDescendant) {
  inner->SetEventData(kEventDestroy, Data(55.0f));
  inner->SetHandler(kEventDestroy, &Record);
  // Disables and hides the component between the root and inner, to show that destroy passes
  // through it all the same.
  box->SetEnabled(false);
  box->SetVisible(false);
  // Sent to the root alone. Inner still gets its destroy data, width 55, both end up disabled, and
  // the handler set on inner is not called.
  screen->GetRoot()->HandleEvent(kEventDestroy, -10000, -10000);
  EXPECT_EQ(Mark(*inner), 55.0f);
  EXPECT_FALSE(inner->IsEnabled());
  EXPECT_FALSE(screen->GetRoot()->IsEnabled());
  EXPECT_TRUE(calls.empty());
}

TEST_F(HandleEvent, EnteringWithTheButtonDownShowsThePressedLookOnlyWithMouseinData) {
  screen->SetInputFocus(true);
  screen->SetLeftDown(true);
  box->SetEventData(kEventMouseLeftPressed, Data(66.0f));
  // There is no mousein data yet, so the pressed look is not used even with the button held, and
  // the width stays at the 1 from create.
  box->HandleEvent(kEventMouseIn, 0, 0);
  EXPECT_EQ(Mark(*box), 1.0f);
  box->SetEventData(kEventMouseIn, Data(77.0f));
  // With mousein data present and the button still down, the pressed look, 66, is the one that
  // remains. After the button is released the same event leaves 77.
  box->HandleEvent(kEventMouseIn, 0, 0);
  EXPECT_EQ(Mark(*box), 66.0f);
  screen->SetLeftDown(false);
  box->HandleEvent(kEventMouseIn, 0, 0);
  EXPECT_EQ(Mark(*box), 77.0f);
}

TEST_F(HandleEvent, RefreshFlagsAsTheEventSays) {
  // Mouseout, create and destroy ask for both refreshes even when the pointer is not on the
  // component. Ondisable and onhide ask only when it is, since otherwise what lies under the
  // pointer does not change. Mousemove asks for neither.
  const struct {
    const char* label;
    int32_t event;
    bool pointerOn;
    bool hint;
    bool cursor;
  } cases[] = {
      {"mouseout", kEventMouseOut, false, true, true},
      {"create", kEventCreate, false, true, true},
      {"destroy", kEventDestroy, false, true, true},
      {"ondisable off", kEventOnDisable, false, false, false},
      {"ondisable on", kEventOnDisable, true, true, true},
      {"onhide on", kEventOnHide, true, true, true},
      {"onhide off", kEventOnHide, false, false, false},
      {"mousemove", kEventMouseMove, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    screen->SetInputFocus(true);
    // Both marks stay set until someone clears them, so without this a case could pass on the mark
    // of the one before.
    screen->SetHintRefreshWanted(false);
    screen->SetCursorRefreshWanted(false);
    // Written straight into the input state, because sending a mousein event could raise the marks
    // by itself.
    inner->Input().mouseOver = c.pointerOn;
    inner->HandleEvent(c.event, 0, 0);
    EXPECT_EQ(screen->IsHintRefreshWanted(), c.hint);
    EXPECT_EQ(screen->IsCursorRefreshWanted(), c.cursor);
  }
  // Without input focus even mouseout, which raised the hint mark above, leaves the screen
  // unmarked.
  screen->SetInputFocus(false);
  screen->SetHintRefreshWanted(false);
  inner->HandleEvent(kEventMouseOut, 0, 0);
  EXPECT_FALSE(screen->IsHintRefreshWanted());
}

TEST_F(HandleEvent, OutOfRangeNumbersAreRefused) {
  // Event numbers run from 0 to 25, so 26 is the first one past the end. A refused number is
  // logged and nothing is stored, and handling event 26 afterwards has to be harmless.
  box->SetHandler(26, &Record);
  box->SetHandler(-1, &Record);
  box->SetEventData(40, Data(1.0f));
  box->HandleEvent(26, 0, 0);
  EXPECT_EQ(Logged("GUIComponent::SetHandler: event number out of range: 26"), 1u);
  EXPECT_EQ(Logged("GUIComponent::SetHandler: event number out of range: -1"), 1u);
  EXPECT_EQ(Logged("GUIComponent::SetEventData: event number out of range: 40"), 1u);
  EXPECT_TRUE(calls.empty());
}

TEST_F(HandleEvent, ComponentWithoutScreenIgnoresEvents) {
  // Built without a screen, so the click is dropped although a handler is set.
  auto loose = MakeIntrusive<GUIComponent>();
  loose->SetHandler(kEventClick, &Record);
  loose->FireClick(true);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace qlx::test::handle_event_test
