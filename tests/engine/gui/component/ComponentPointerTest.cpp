/*
 * Plays scripted frames of mouse, finger, wheel and key input into pushed screens and compares the
 * events that components fire, including their order and often their position and time. SetUp
 * pushes a screen with two overlapping components; Watch makes a component record chosen events,
 * script->Run plays frames 16 ms apart, and FrameScript::Take or TakeEvents returns the record and
 * empties it. Expected lists name events by number, in the order they must fire. Later tests let
 * handlers change the tree during a pass, and a long random run checks that clicks never outnumber
 * releases.
 */
#include "engine/gui/component/ComponentPointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "tests/engine/gui/ScreenFixture.h"

namespace qlx::test::component_pointer_test {
namespace {

using Events = std::vector<std::pair<std::string, int32_t>>;

// The stack layout: "under" spans x −100..20 and "over" (a higher layer) x −20..100, both y −20..20.
class ComponentPointerTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    stack = Push(kStack);
    script->Idle();  // the first update shows the screen; input passes start with the next frame
  }

  // Looks the name up in the current stack, so after a test pushes a new screen into that field,
  // the calls reach the new components.
  void Watch(const std::string& name, std::vector<int32_t> events) {
    FrameScript::Watch(*In(stack, name), std::move(events));
  }

  IntrusivePtr<TestScreen> stack;
};

using ComponentPointer = ComponentPointerTest;

// Press, drag and release rows on "under" alone (x −100..20): the press point, the moves while held,
// and what fires.
TEST_F(ComponentPointer, DragStartAndClickTolerance) {
  // The expected times count from the press. In the first row the drag starts in the sixth frame
  // after it, at 6 × 16 = 96 ms, and the release comes in the sixteenth, at 256 ms. Distances are
  // taken per axis: 5 px on both axes is about 7 px diagonally and still no drag, and 20 by 19 px
  // is about 28 px diagonally and still a click.
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    std::vector<Fired> fired;
  };
  const std::vector<Case> cases = {
      {"15 px: drag start at the sixth pixel, then the click",
       {{-60, 0, true},
        {-59, 0, true},
        {-58, 0, true},
        {-57, 0, true},
        {-56, 0, true},
        {-55, 0, true},
        {-54, 0, true},
        {-53, 0, true},
        {-52, 0, true},
        {-51, 0, true},
        {-50, 0, true},
        {-49, 0, true},
        {-48, 0, true},
        {-47, 0, true},
        {-46, 0, true},
        {-45, 0, true},
        {-45, 0, false}},
       {{"under", 6, -60, 0, 0},
        {"under", 25, -54, 0, 96},
        {"under", 7, -45, 0, 256},
        {"under", 1, -45, 0, 256}}},
      {"20 px on both axes still clicks",
       {{-60, 0, true}, {-80, -19, true}, {-80, -19, false}},
       {{"under", 6, -60, 0, 0},
        {"under", 25, -80, -19, 16},
        {"under", 7, -80, -19, 32},
        {"under", 1, -80, -19, 32}}},
      {"21 px: no click, and the press is forgotten",
       {{-80, 0, true}, {-59, 0, true}, {-59, 0, false}, {-59, 0, false}},
       {{"under", 6, -80, 0, 0}, {"under", 25, -59, 0, 16}, {"under", 7, -59, 0, 32}}},
      {"5 px is no drag",
       {{-60, 0, true}, {-55, 5, true}, {-55, 5, false}},
       {{"under", 6, -60, 0, 0}, {"under", 7, -55, 5, 32}, {"under", 1, -55, 5, 32}}},
  };
  for (const Case& c : cases) {
    Watch("under", {kEventClick, kEventMouseLeftPressed, kEventMouseLeftReleased, kEventStartDrag});
    // Thirty frames are 480 ms, longer than two releases may lie apart to make a double click.
    script->Idle(30);  // clear of any double click
    FrameScript::Take();
    const int64_t start = script->Elapsed();
    for (const Frame& frame : c.frames) script->Run(frame);
    std::vector<Fired> fired = FrameScript::Take();
    // The script's clock runs on from row to row, so the start of the row is taken off before
    // comparing.
    for (Fired& f : fired) f.ms -= start;
    EXPECT_EQ(fired, c.fired) << c.what;
  }
}

TEST_F(ComponentPointer, BothOverlappingComponentsGetTheClickAndTheTopmostGivesTheHint) {
  Watch("under", {kEventClick, kEventMouseIn});
  Watch("over", {kEventClick, kEventMouseIn});
  script->Run({{0, 0}, {0, 0, true}, {0, 0}});
  // The pass goes from the lower layer to the higher one, and a component doesn't use up the
  // input: "over" gets the same events after "under".
  EXPECT_EQ(FrameScript::TakeEvents(), (Events{{"under", 3}, {"over", 3}, {"under", 1}, {"over", 1}}));
  // "over" (cursor 0) gives no cursor: "under" does; "over" lies on top and gives the hint.
  EXPECT_EQ(Mouse().GetCursorId(), 1);
  EXPECT_EQ(Mouse().GetHintText(), u"over hint");
  EXPECT_EQ(stack->GetTopmostUnderMouse(), In(stack, "over"));
  // With a cursor of its own the topmost decides the cursor too.
  In(stack, "over")->SetCursor(4);
  // One pixel further is still inside the overlap. The frame is needed for the pass to choose the
  // cursor again.
  script->Run({{1, 0}});
  EXPECT_EQ(Mouse().GetCursorId(), 4);
}

TEST_F(ComponentPointer, DoubleClickOnTheSecondReleaseOnly) {
  Watch("under", {kEventClick, kEventDoubleClick});
  script->Run({{-60, 0, true}, {-60, 0}});  // released at 32 ms
  script->Run({Frame(-60, 0).Times(16)});   // until 288 ms
  script->Run({{-57, 0, true}, {-57, 0}});  // released at 320 ms: 288 ms later, 3 px off
  script->Run({{-57, 0, true}, {-57, 0}});  // released at 352 ms
  // The second release gives a click and then a double click. The third comes only 32 ms later at
  // the same spot but gives a plain click, because a double click uses up the releases it was made
  // from.
  const std::vector<Fired> fired = FrameScript::Take();
  ASSERT_EQ(fired.size(), 4u);
  EXPECT_EQ(fired[0], (Fired{"under", 1, -60, 0, 32}));
  EXPECT_EQ(fired[1], (Fired{"under", 1, -57, 0, 320}));
  EXPECT_EQ(fired[2], (Fired{"under", 18, -57, 0, 320}));
  EXPECT_EQ(fired[3], (Fired{"under", 1, -57, 0, 352}));
}

TEST_F(ComponentPointer, DoubleClickNeedsTheSecondReleaseNearAndSoon) {
  // The time between the two releases is the idle frames plus one press and one release frame: (2
  // + 2) × 16 = 64 ms, (19 + 2) × 16 = 336 ms and (20 + 2) × 16 = 352 ms. The rows place the
  // limits between 4 and 5 px and between 336 and 352 ms.
  struct Case {
    const char* what;
    int32_t secondX;
    int32_t idleFrames;
    bool doubleClick;
  };
  const Case cases[] = {
      {"4 px, 64 ms", -56, 2, true},
      {"5 px", -55, 2, false},
      {"336 ms", -60, 19, true},
      {"352 ms", -60, 20, false},
  };
  for (const Case& c : cases) {
    script->Idle(30);
    Watch("under", {kEventDoubleClick});
    FrameScript::Take();
    script->Run({{-60, 0, true}, {-60, 0}});
    script->Run(Frame(-60, 0).Times(c.idleFrames));
    script->Run({{c.secondX, 0, true}, {c.secondX, 0}});
    EXPECT_EQ(FrameScript::TakeEvents().size(), c.doubleClick ? 1u : 0u) << c.what;
  }
}

TEST_F(ComponentPointer, HoldingRepeatsAt600And800Milliseconds) {
  Watch("under", {kEventMouseLeftHold});
  // The hold ends before a third repeat could be due: 832 + 200 = 1032 ms lies past 960 ms.
  script->Run({Frame(-60, 0, true).Times(60)});  // pressed at 16 ms, held until 960 ms
  const std::vector<Fired> fired = FrameScript::Take();
  ASSERT_EQ(fired.size(), 2u);
  // Frames come every 16 ms, so each repeat fires in the first frame past its time: 16 + 608, then
  // 624 + 208.
  EXPECT_EQ(fired[0], (Fired{"under", 24, -60, 0, 624}));
  EXPECT_EQ(fired[1], (Fired{"under", 24, -60, 0, 832}));
}

TEST_F(ComponentPointer, MouseOutStopsTheRepeat) {
  Watch("under", {kEventMouseLeftHold, kEventMouseIn, kEventMouseOut});
  // The button stays down throughout. Twenty frames are 320 ms, too short for a first repeat, and
  // the 960 ms after coming back would be long enough for one, yet none fires: entering with the
  // button already down starts no hold.
  script->Run({Frame(-60, 0, true).Times(20), {-150, 0, true}, Frame(-60, 0, true).Times(60)});
  EXPECT_EQ(FrameScript::TakeEvents(), (Events{{"under", 3}, {"under", 4}, {"under", 3}}));
}

TEST_F(ComponentPointer, ClicksWaitForTheInputResumeTimeWhileHoversFire) {
  Watch("under", {kEventClick, kEventMouseIn, kEventMouseLeftPressed, kEventMouseOut});
  // Presses and clicks are held back until 100 ms from now. The four frames of the first run end
  // after 64 ms, so the whole click falls into the wait and is lost, not delayed.
  InputResumeTime::Set(Core::Instance().GetSystemTimer()->GetTime() + 100);
  script->Run({{-60, 0}, {-60, 0, true}, {-60, 0}, {-150, 0}});
  EXPECT_EQ(FrameScript::TakeEvents(), (Events{{"under", 3}, {"under", 4}}));
  // Four more frames bring the clock to 128 ms, past the resume time, before the button goes down.
  script->Run({Frame(-60, 0).Times(4), {-60, 0, true}, {-60, 0}});
  EXPECT_EQ(FrameScript::TakeEvents(), (Events{{"under", 3}, {"under", 6}, {"under", 1}}));
}

TEST_F(ComponentPointer, HotkeysArmOnAKeyUpAndNeverFireWithCtrlOrShift) {
  const IntrusivePtr<GUIComponent> under = In(stack, "under");
  under->SetHotkey(kKeyReturn);
  Watch("under", {kEventClick});
  // One row is one frame, and the armed state carries over from row to row, so the order matters.
  // A row with no key held lets the hotkey arm again after a blocked or used press.
  struct Row {
    std::vector<int32_t> held;
    bool click;
  };
  const Row rows[] = {
      {{kKeyReturn}, false},                   // held since before: not armed
      {{}, false},                             // seen up: armed
      {{kKeyReturn}, true},                    // the down edge
      {{kKeyReturn}, false},                   // still held
      {{}, false},                             //
      {{kKeyLeftControl, kKeyReturn}, false},  // with Ctrl
      {{}, false},                             //
      {{kKeyRightShift, kKeyReturn}, false},   // with Shift
      {{kKeyRightShift}, false},               //
      {{}, false},                             //
      {{kKeyReturn}, true},                    //
  };
  int32_t index = 0;
  for (const Row& row : rows) {
    // The mouse rests off both components: a hotkey needs no hover, and the click it fires carries
    // the mouse position.
    script->Run(Frame(150, 150).Hold(row.held));
    const std::vector<Fired> fired = FrameScript::Take();
    EXPECT_EQ(fired.size(), row.click ? 1u : 0u) << "row " << index;
    if (row.click && fired.size() == 1) {
      EXPECT_EQ(fired[0].event, kEventClick);
      EXPECT_EQ(fired[0].x, 150);
      EXPECT_EQ(fired[0].y, 150);
    }
    ++index;
  }
}

TEST_F(ComponentPointer, FingerPressReleaseAndTolerances) {
  // A finger fires the left-button event and the pointer event as a pair, 6 with 8 and 7 with 9,
  // and then the click. Its tolerances are wider than those of the mouse: 20 px starts no drag,
  // where the mouse needs 6 px, and a click survives 30 px instead of 20.
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    Events events;
  };
  const auto finger = [](int32_t x, int32_t y) {
    Frame frame{200, 150};  // the mouse rests off every component
    frame.finger = Vector2i(x, y);
    return frame;
  };
  const Frame lifted{200, 150};
  const std::vector<Case> cases = {
      {"a tap",
       {finger(-60, 0), lifted},
       {{"under", 6}, {"under", 8}, {"under", 7}, {"under", 9}, {"under", 1}}},
      {"20 px is no drag",
       {finger(-80, 0), finger(-60, 0), lifted},
       {{"under", 6}, {"under", 8}, {"under", 7}, {"under", 9}, {"under", 1}}},
      {"30 px drags and still clicks",
       {finger(-80, 0), finger(-50, 0), lifted},
       {{"under", 6}, {"under", 8}, {"under", 25}, {"under", 7}, {"under", 9}, {"under", 1}}},
      {"31 px drags and gives no click",
       {finger(-81, 0), finger(-50, 0), lifted},
       {{"under", 6}, {"under", 8}, {"under", 25}, {"under", 7}, {"under", 9}}},
  };
  for (const Case& c : cases) {
    // Frames without a finger let the last row's touch end before the new one starts.
    script->Idle(2);
    Watch("under", {kEventClick, kEventMouseLeftPressed, kEventMouseLeftReleased, kEventPointerPressed,
                    kEventPointerReleased, kEventStartDrag});
    FrameScript::Take();
    for (const Frame& frame : c.frames) script->Run(frame);
    EXPECT_EQ(FrameScript::TakeEvents(), c.events) << c.what;
  }
}

TEST_F(ComponentPointer, AFingerThatSlidesOntoAnEarlierTapDoesNotClick) {
  const auto finger = [](int32_t x, int32_t y) {
    Frame frame{200, 150};  // the mouse rests off every component
    frame.finger = Vector2i(x, y);
    return frame;
  };
  const Frame lifted{200, 150};
  script->Idle(2);
  Watch("under", {kEventClick, kEventMouseLeftPressed, kEventMouseLeftReleased, kEventPointerPressed,
                  kEventPointerReleased});
  FrameScript::Take();
  script->Run({finger(-60, 0), lifted});
  EXPECT_EQ(FrameScript::TakeEvents(),
            (Events{{"under", 6}, {"under", 8}, {"under", 7}, {"under", 9}, {"under", 1}}));
  // The lift has to end the press. The next touch would otherwise be measured against the old
  // press point.
  EXPECT_FALSE(In(stack, "under")->Input().fingerPressed);
  // Down above "under" (y −20..20), onto it 5 px from the tap, and up: a release without a press.
  script->Run({finger(-60, 60), finger(-60, 5), lifted});
  EXPECT_EQ(FrameScript::TakeEvents(), (Events{{"under", 7}, {"under", 9}}));
}

TEST_F(ComponentPointer, WheelTurnsReachEveryComponentUnderTheMouse) {
  Watch("under", {kEventWheelFront, kEventWheelBack});
  Watch("over", {kEventWheelFront, kEventWheelBack});
  // The sign of the turn picks the event and its size doesn't multiply it: -2 gives one back event
  // for each component under the mouse. The last frame, with no turn, gives nothing.
  script->Run({Frame(-60, 0).Wheel(1), Frame(0, 0).Wheel(-2), Frame(60, 0).Wheel(0)});
  const std::vector<Fired> fired = FrameScript::Take();
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0], (Fired{"under", 19, -60, 0, 16}));
  EXPECT_EQ(fired[1], (Fired{"under", 20, 0, 0, 32}));
  EXPECT_EQ(fired[2], (Fired{"over", 20, 0, 0, 32}));
}

TEST_F(ComponentPointer, AComponentIsSkippedWhileItsCreationAnimates) {
  auto animated = MakeIntrusive<TestScreen>();
  ASSERT_TRUE(animated->LoadText(Layout(R"(
    <component><name>fading</name><width>100</width><height>100</height>
      <event><name>create</name><node>
        <mesh width="100" height="100"/>
        <keyframe><time>0</time><color>0x00FFFFFF</color></keyframe>
        <keyframe><time>100</time><color>0xFFFFFFFF</color></keyframe>
      </node></event>
    </component>)")));
  GUIManager::Instance().PushScreen(animated, 0, true);
  FrameScript::Watch(*animated->GetRoot()->FindComponent("fading", true), {kEventMouseIn, kEventClick});
  // Four frames are 64 ms, so the press and the release both fall within the 100 ms of the
  // creation keyframes, and not even the hover is reported.
  script->Run({Frame(0, 0).Times(2), {0, 0, true}, {0, 0}});
  EXPECT_TRUE(FrameScript::Take().empty());
  // The next four frames reach 128 ms. The animation is over by then, so the hover fires now and
  // the click after it works.
  script->Run({Frame(0, 0).Times(4), {0, 0, true}, {0, 0}});
  EXPECT_EQ(FrameScript::TakeEvents(), (Events{{"fading", 3}, {"fading", 1}}));
}

// Handlers that change the tree in the middle of a pass.
void RemoveSender(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  // This handler takes the place of the recording one for the click, so it writes the event down
  // itself, and does so before the tree changes.
  FrameScript::Record(sender, kEventClick, x, y);
  // The parent is asked for while the sender is still attached; TearDown comes after the removal.
  sender->GetParent()->RemoveChild(sender);
  sender->TearDown();
}
// Hides a component that the running pass hasn't reached yet, since "over" comes after "under".
void HideOver(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  FrameScript::Record(sender, kEventClick, x, y);
  sender->GetParent()->FindComponent("over", false)->SetVisible(false);
}
// Closes the sender's screen through the shared close handler, which in the test ends the pass for
// "over".
void CloseTheScreen(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  FrameScript::Record(sender, kEventClick, x, y);
  CloseOwnerScreen(sender, x, y);
}
// Takes the screens off the manager while one of them is still handling input.
void PopTheScreen(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  FrameScript::Record(sender, kEventClick, x, y);
  GUIManager::Instance().PopAllScreens();
}

// Removing the sender or popping the screen doesn't stop the running pass: "over" still gets its
// release and its click. Hiding "over" or closing the screen does keep them from it, so visibility
// and closing have to be checked again for each component, not once at the start.
TEST_F(ComponentPointer, HandlersChangingTheTreeMidPass) {
  struct Case {
    const char* what;
    GUIComponent::Handler handler;
    Events events;
  };
  const Case cases[] = {
      {"the sender removed", &RemoveSender, {{"under", 1}, {"over", 7}, {"over", 1}}},
      {"a later sibling hidden", &HideOver, {{"under", 1}}},
      {"the screen closed", &CloseTheScreen, {{"under", 1}}},
      {"the screen popped", &PopTheScreen, {{"under", 1}, {"over", 7}, {"over", 1}}},
  };
  for (const Case& c : cases) {
    // The handlers leave the tree changed, so each row starts from a newly pushed screen.
    GUIManager::Instance().PopAllScreens();
    stack = Push(kStack);
    script->Idle();
    In(stack, "under")->SetHandler(kEventClick, c.handler);
    Watch("over", {kEventMouseLeftReleased, kEventClick});
    script->Run({{0, 0}, {0, 0, true}, {0, 0}});
    EXPECT_EQ(FrameScript::TakeEvents(), c.events) << c.what;
    // Lets whatever the handler set off run its course, then drops the events recorded meanwhile.
    script->Idle(20);
    FrameScript::Take();
  }
}

// What the random run's handlers do and count: a seeded generator, the components they may change, the
// ones they took out (to add back later), and the clicks and releases of the current frame.
struct RandomRun {
  // A fixed seed makes a failure repeatable with the same standard library; the distribution in
  // Below may give other numbers with another one.
  std::mt19937 random{2512};
  std::vector<IntrusivePtr<GUIComponent>> components;
  std::vector<IntrusivePtr<GUIComponent>> removed;
  std::map<const GUIComponent*, int32_t> clicks;
  std::map<const GUIComponent*, int32_t> releases;
  int32_t totalClicks = 0;
  int32_t changes = 0;

  // Gives a number from 0 to n - 1. n must be at least 1, since the distribution needs a range
  // that isn't empty.
  int32_t Below(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random); }

  // Hides or shows, disables or enables, takes out or puts back a component.
  void Change() {
    ++changes;
    // Needs a filled component list. The copied pointer keeps the target alive while it is being
    // taken out of its parent.
    const IntrusivePtr<GUIComponent> target =
        components[static_cast<size_t>(Below(static_cast<int32_t>(components.size())))];
    switch (Below(4)) {
      case 0:
        target->SetVisible(!target->IsVisible());
        break;
      case 1:
        target->SetEnabled(!target->IsEnabled());
        break;
      case 2:
        // A component that was taken out still answers GetParent, which putting it back relies on.
        // A parent alone therefore doesn't prove that it is in the tree, and the list of removed
        // ones is searched as well.
        if (target->GetParent() != nullptr &&
            std::find(removed.begin(), removed.end(), target) == removed.end() &&
            target->GetParent()->RemoveChild(target))
          removed.push_back(target);
        break;
      default:
        if (!removed.empty()) {
          // Copied before pop_back, which destroys the entry in the list.
          const IntrusivePtr<GUIComponent> back = removed.back();
          removed.pop_back();
          back->GetParent()->AddChild(back);
        }
        break;
    }
  }

  // Everything shown, enabled and back in place.
  void Restore() {
    while (!removed.empty()) {
      removed.back()->GetParent()->AddChild(removed.back());
      removed.pop_back();
    }
    for (const auto& component : components) {
      component->SetVisible(true);
      component->SetEnabled(true);
    }
  }
};

// Gives the plain handler functions access to the run object on the test's stack. It must be set
// before a frame is played with these handlers installed.
RandomRun* g_run = nullptr;

// Counts the click, then changes a random component in one of three clicks, while the input pass
// is still going on.
void RandomClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  ++g_run->clicks[sender.get()];
  ++g_run->totalClicks;
  if (g_run->Below(3) == 0) g_run->Change();
}
void RandomRelease(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  ++g_run->releases[sender.get()];
}
// Also used for drag starts. One call in ten changes the tree.
void RandomHover(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  if (g_run->Below(10) == 0) g_run->Change();
}

// Collects depth first, a parent before its children. The component passed in is left out, so the
// random run never hides or removes a screen's root.
void CollectComponents(const IntrusivePtr<GUIComponent>& component,
                       std::vector<IntrusivePtr<GUIComponent>>& out) {
  for (const auto& child : component->GetChildren()) {
    out.push_back(child);
    CollectComponents(child, out);
  }
}

TEST_F(ComponentPointer, TenThousandRandomFramesGiveAtMostOneClickPerRelease) {
  RandomRun run;
  g_run = &run;
  stack->SetInputMode(Screen::kInputTopOnly);
  auto basic = Push(kBasic, Screen::kInputBelowTop);
  // The second screen was pushed above the stack screen. Popping and pushing the stack screen puts
  // it back on top, so that both input modes are in play.
  GUIManager::Instance().PopScreen(stack);
  GUIManager::Instance().PushScreen(stack, 0, true);
  for (const auto& screen : {basic, stack}) CollectComponents(screen->GetRoot(), run.components);
  for (const auto& component : run.components) {
    component->SetHandler(kEventClick, &RandomClick);
    component->SetHandler(kEventMouseLeftReleased, &RandomRelease);
    component->SetHandler(kEventMouseIn, &RandomHover);
    component->SetHandler(kEventStartDrag, &RandomHover);
  }
  const int32_t keys[] = {kKeyLeftControl, kKeyRightShift, kKeyTab, kKeyD, 30};
  Frame frame;
  std::optional<Vector2i> finger;
  for (int32_t i = 0; i < 10000; ++i) {
    // Seven of ten frames move by up to 3 px per axis, which leaves presses within the click
    // tolerance; two move by up to 30 px, and one jumps anywhere from -420 to 420 by -320 to 320.
    const int32_t move = run.Below(10);
    if (move < 7) {
      frame.x = std::clamp(frame.x + run.Below(7) - 3, -420, 420);
      frame.y = std::clamp(frame.y + run.Below(7) - 3, -320, 320);
    } else if (move < 9) {
      frame.x = std::clamp(frame.x + run.Below(61) - 30, -420, 420);
      frame.y = std::clamp(frame.y + run.Below(61) - 30, -320, 320);
    } else {
      frame.x = run.Below(841) - 420;
      frame.y = run.Below(641) - 320;
    }
    // The button flips in one frame of three, so presses last several frames and may end on
    // another component.
    if (run.Below(3) == 0) frame.left = !frame.left;
    if (run.Below(10) == 0) frame.right = !frame.right;
    frame.wheel = run.Below(10) == 0 ? run.Below(5) - 2 : 0;
    // Puts the finger down at the mouse position or lifts it. While it is down, it drifts by up to
    // 20 px per frame along x.
    if (run.Below(10) == 0)
      finger = finger ? std::nullopt : std::optional<Vector2i>(Vector2i(frame.x, frame.y));
    if (finger) *finger = Vector2i(std::clamp(finger->x + run.Below(41) - 20, -420, 420), finger->y);
    frame.finger = finger;
    frame.held.clear();
    for (int32_t key : keys) {
      if (run.Below(8) == 0) frame.held.push_back(key);
    }
    frame.pressed.clear();
    if (run.Below(20) == 0) frame.pressed.push_back(keys[run.Below(5)]);
    // Puts the tree back in order every hundred frames, first at frame 99. The changes would
    // otherwise pile up and could leave too little to click on.
    if (i % 100 == 99) run.Restore();
    run.clicks.clear();
    run.releases.clear();
    script->Run(frame);
    // A component missing from the releases counts as 0, so a click without a release fails too.
    // The raw pointers used as keys stay valid because run.components holds the components.
    for (const auto& [component, count] : run.clicks)
      ASSERT_LE(count, run.releases[component]) << "frame " << i << " component " << component->GetName();
  }
  // Guards against a run that passes because hardly anything was clicked or changed.
  EXPECT_GT(run.totalClicks, 100);
  EXPECT_GT(run.changes, 100);
  g_run = nullptr;
}

}  // namespace
}  // namespace qlx::test::component_pointer_test
