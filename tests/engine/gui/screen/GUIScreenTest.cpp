/*
 * Checks a screen's input pass: sampling the pointer, blocked areas, the choice of cursor and
 * hint, the key and character queues, and edit box focus. A test usually pushes a layout, lets a
 * first frame start it, then feeds frames of pointer, buttons and keys and reads back the fired
 * events, the shared mouse and the screen's own state. The mouse, the cursor's owner, the input
 * queues and the block areas are shared between screens, so the loops that push a screen per row
 * pop it again before the next. A frame lasts 16 ms.
 */
#include "engine/gui/screen/GUIScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/EditBoxFocus.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/InputBlockAreas.h"
#include "engine/gui/screen/ScreenCounters.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/gui/ScreenFixture.h"

namespace qlx::test::gui_screen_test {
namespace {

using Events = std::vector<std::pair<std::string, int32_t>>;

// An edit box as the screen sees it: kind 3, a root component under the given parent, and the focus
// interface; it counts its select-alls.
class FakeEditBox : public GUIBaseObject, public EditBoxFocus {
 public:
  // The box and its root component carry the same name. The tests disable or hide the root, as the
  // box has no such state of its own here.
  FakeEditBox(GUIComponent* parent, const std::string& name) {
    SetName(name);
    SetRoot(MakeIntrusive<GUIComponent>(parent, nullptr, 0));
    GetRoot()->SetName(name);
  }
  int32_t GetKind() const override { return kKindEditBox; }
  bool IsFocused() const override { return focused; }
  bool CanTakeFocus() const override { return mode != 0; }
  bool IsEditable() const override { return mode == 2; }
  void SetFocusFlag(bool on) override { focused = on; }
  void SelectAll() override { ++selections; }

  bool focused = false;
  // 0 takes no focus, 1 can hold it but is not editable (a forwarding box), 2 can do both.
  int32_t mode = 2;
  int32_t selections = 0;
};

class GUIScreenTest : public ScreenFixture {
 protected:
  // The stack screen, shown (its first update ran) with the pointer at the point.
  IntrusivePtr<TestScreen> Shown(int32_t x = 150, int32_t y = 150) {
    IntrusivePtr<TestScreen> shown = Push(kStack);
    script->Run(Frame{x, y});
    return shown;
  }
  // The boxes are named box0, box1 and so on in the order they are added, which is also the order
  // Tab follows.
  std::vector<IntrusivePtr<FakeEditBox>> AddBoxes(TestScreen& on, int32_t count) {
    std::vector<IntrusivePtr<FakeEditBox>> boxes;
    for (int32_t i = 0; i < count; ++i) {
      boxes.push_back(MakeIntrusive<FakeEditBox>(on.GetRoot().get(), "box" + std::to_string(i)));
      on.AddWidget(boxes.back());
    }
    return boxes;
  }
  // Reads the fakes' own flags instead of asking the screen, so it checks the screen's work
  // independently; −1 means that no box is focused.
  static int32_t FocusedIndex(const std::vector<IntrusivePtr<FakeEditBox>>& boxes) {
    int32_t found = -1;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i]->focused) found = found < 0 ? static_cast<int32_t>(i) : -2;
    }
    return found;
  }
};

using GUIScreen = GUIScreenTest;

TEST_F(GUIScreen, TheFirstUpdateShowsTheTreeAndClearsTheHint) {
  IntrusivePtr<TestScreen> stack = Push(kStack);
  // Sets up what the first update must treat differently: the cursor 7 stays, while the old hint
  // goes and the ownership passes to this screen.
  Mouse().SetCursor(7);
  Mouse().SetHint(u"old", 0);
  ScreenCounters::Instance().cursorOwner = 12345;
  // Loading leaves even the hidden component's node visible; its own setting is applied by the
  // first update.
  EXPECT_TRUE(In(stack, "hidden")->GetNode()->IsVisible());
  EXPECT_FALSE(stack->IsStarted());
  script->Idle();
  EXPECT_TRUE(stack->IsStarted());
  EXPECT_FALSE(In(stack, "hidden")->GetNode()->IsVisible());
  EXPECT_TRUE(In(stack, "under")->GetNode()->IsVisible());
  EXPECT_EQ(Mouse().GetHintText(), u"");
  EXPECT_EQ(ScreenCounters::Instance().cursorOwner, stack->GetSerial());
  EXPECT_EQ(Mouse().GetCursorId(), 7);
  EXPECT_EQ(stack->GetLastUpdateTime(), 1u);
}

TEST_F(GUIScreen, AHotkeyHeldWhileItsScreenComesToTheTopDoesNotFire) {
  IntrusivePtr<TestScreen> base = Shown();
  In(base, "under")->SetHotkey(kKeyReturn);
  FrameScript::Watch(*In(base, "under"), {kEventClick});
  script->Run(Frame{150, 150});  // seen up: armed
  // Return goes down while the modal screen is on top, so the base screen does not see the moment
  // of the press.
  IntrusivePtr<TestScreen> upper = Push(kModal);
  const Frame held = Frame(150, 150).Hold({kKeyReturn});
  script->Run(held);
  GUIManager::Instance().PopScreen(upper);
  // The base is on top again with the key still down. Three frames of holding must not click,
  // since the hotkey has not been seen up since.
  script->Run({held, held, held});
  EXPECT_TRUE(FrameScript::Take().empty());
  // One frame with the key up arms the hotkey again, and the next press fires it once.
  script->Run({Frame{150, 150}, held});
  EXPECT_EQ(FrameScript::TakeEvents(), (Events{{"under", 1}}));
}

TEST_F(GUIScreen, OneInputPassPerMillisecond) {
  IntrusivePtr<TestScreen> stack = Shown(-60, 0);
  script->Idle();
  FrameScript::Watch(*In(stack, "under"), {kEventMouseMove});
  // The fake mouse uses window coordinates with the centre at 400, 300, so 330 becomes scene x
  // −70.
  input->mouse = Vector2f(400 - 70, 300);
  stack->ProcessInput();
  input->mouse = Vector2f(400 - 80, 300);
  // Still the same millisecond, so this call is dropped and the move to −80 is not reported yet.
  stack->ProcessInput();
  // One millisecond later, with the system timer brought up to date, the third call picks up −80
  // as the second move.
  clock->Advance(1);
  Core::Instance().GetSystemTimer()->Update();
  stack->ProcessInput();
  const std::vector<Fired> fired = FrameScript::Take();
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].x, -70);
  EXPECT_EQ(fired[1].x, -80);
  EXPECT_EQ(fired[1].ms, fired[0].ms + 1);
}

TEST_F(GUIScreen, BlockAndHitAreasOnlyAskForARefresh) {
  struct Case {
    const char* what;
    std::function<void(TestScreen& self, TestScreen& other)> setup;
    bool blocked;
  };
  const Case cases[] = {
      {"outside the hit area", [](TestScreen&, TestScreen&) {}, true},
      {"another screen's area",
       [](TestScreen&, TestScreen& other) {
         // The other screen is not on the stack; registering an area for it is enough to block
         // this one at x −60.
         AddInputBlockArea(other, Vector2f(-100, -100), Vector2f(0, 100));
       },
       true},
      {"its own area",
       [](TestScreen& self, TestScreen&) { AddInputBlockArea(self, Vector2f(-100, -100), Vector2f(0, 100)); },
       false},
      {"corners in any order",
       [](TestScreen&, TestScreen& other) {
         // The same area as before with its corners swapped, so it must block just the same.
         AddInputBlockArea(other, Vector2f(0, 100), Vector2f(-100, -100));
       },
       true},
      {"an edge 0.00005 off",
       [](TestScreen&, TestScreen& other) {
         // The pointer at −60 is 0.00005 to the left of this edge and still counts as inside.
         AddInputBlockArea(other, Vector2f(-59.99995f, -10), Vector2f(-30, 10));
       },
       true},
      {"an edge 0.0002 off",
       [](TestScreen&, TestScreen& other) {
         // At 0.0002 the pointer is outside, so the tolerance lies between the two distances.
         AddInputBlockArea(other, Vector2f(-59.9998f, -10), Vector2f(-30, 10));
       },
       false},
  };
  for (const Case& c : cases) {
    // Starts at x −150, off "under", so a pass that is not blocked has to report the pointer
    // coming in.
    IntrusivePtr<TestScreen> stack = Shown(-150, 0);
    auto other = MakeIntrusive<TestScreen>();
    c.setup(*stack, *other);
    FrameScript::Watch(*In(stack, "under"));
    // Cleared so that finding them set afterwards can be put down to the blocked frame.
    stack->SetCursorRefreshWanted(false);
    stack->SetHintRefreshWanted(false);
    const PointerSample before = stack->Sample();
    // Outside the hit area the pointer is at 350, else on "under".
    const int32_t x = std::string(c.what) == "outside the hit area" ? 350 : -60;
    script->Run(Frame{x, 0, true});
    const std::vector<Fired> fired = FrameScript::Take();
    if (c.blocked) {
      EXPECT_TRUE(fired.empty()) << c.what;
      EXPECT_TRUE(stack->IsCursorRefreshWanted()) << c.what;
      EXPECT_TRUE(stack->IsHintRefreshWanted()) << c.what;
      // A blocked pass leaves the sample as it was: the pointer still reads −150 and the pressed
      // button is not noted, so the next free pass compares with the state before the block.
      EXPECT_EQ(stack->Sample().previousMouseX, before.previousMouseX) << c.what;
      EXPECT_EQ(stack->Sample().mouseX, before.mouseX) << c.what;
      EXPECT_FALSE(stack->Sample().previousLeft) << c.what;
    } else {
      EXPECT_EQ(fired.size(), 3u) << c.what;  // mouse in, pressed, move
      // A full pass ends by making the current position the previous one for the next frame.
      EXPECT_EQ(stack->Sample().previousMouseX, -60) << c.what;
    }
    GUIManager::Instance().PopAllScreens();
    other.reset();
    // Areas are kept apart from the stack, so popping the screen is not enough; one left over
    // could affect the next row.
    RemoveInputBlockAreas(*stack);
  }
}

TEST_F(GUIScreen, TheCursorComesFromTheTopmostComponentWithACursor) {
  struct Case {
    const char* what;
    int32_t x;
    int32_t y;
    bool otherOwnsTheCursor;
    int32_t cursor;
  };
  // A component with cursor 0 is passed over in favour of one below it. If none is left, the
  // screen resets the cursor to 0, but only while it owns the cursor.
  const Case cases[] = {
      {"under alone", -60, 0, false, 1},
      {"both: over has cursor 0", 0, 0, false, 1},
      {"over alone: nothing, the screen owns the cursor", 60, 0, false, 0},
      {"over alone while another screen owns the cursor", 60, 0, true, 7},
      {"the disabled component forcing its hint", -200, 100, false, 0},
      {"the hidden component", 200, 100, false, 0},
      {"the label with cursor 0", 0, -150, false, 0},
  };
  for (const Case& c : cases) {
    IntrusivePtr<TestScreen> stack = Shown(c.x, c.y);
    // No component here uses 7, so reading 7 after the frame means that the cursor was left alone,
    // and 0 that it was reset.
    Mouse().SetCursor(7);
    auto other = MakeIntrusive<TestScreen>();
    // Set after the first frame, because a screen's first update makes it the owner.
    if (c.otherOwnsTheCursor) ScreenCounters::Instance().cursorOwner = other->GetSerial();
    script->Run(Frame{c.x, c.y});
    EXPECT_EQ(Mouse().GetCursorId(), c.cursor) << c.what;
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIScreen, TheFirstScreenOfTheRunCanOwnTheCursor) {
  // Made first, so it has the lowest serial of the run.
  auto first = MakeIntrusive<TestScreen>();
  IntrusivePtr<TestScreen> stack = Shown(60, 0);
  Mouse().SetCursor(7);
  // The lowest serial must count as an owner like any other and not be taken for a cursor without
  // one.
  ScreenCounters::Instance().cursorOwner = first->GetSerial();
  // Over "over" alone, which has no cursor: the stack screen leaves the first screen's cursor alone.
  script->Run(Frame{60, 0});
  EXPECT_EQ(Mouse().GetCursorId(), 7);
  EXPECT_EQ(ScreenCounters::Instance().cursorOwner, first->GetSerial());
}

TEST_F(GUIScreen, TypedCharactersAreDroppedEachPassWhileNoBoxHasTheFocus) {
  struct Case {
    const char* what;
    int32_t boxes;
    bool focusFirst;
    size_t left;
  };
  // A focused box would read them; the fake one leaves them queued.
  const Case cases[] = {
      {"no edit box", 0, false, 0},
      {"boxes, none focused", 2, false, 0},
      {"a focused box", 2, true, 3},
  };
  for (const Case& c : cases) {
    IntrusivePtr<TestScreen> stack = Shown();
    const auto boxes = AddBoxes(*stack, c.boxes);
    // Sets the flag directly, so that no focus change by the screen is involved.
    if (c.focusFirst) boxes[0]->focused = true;
    // Three characters wait before the frame: they either all go in that pass or all stay.
    input->typed = {u'w', u'a', u's'};
    script->Run(Frame(150, 150));
    EXPECT_EQ(input->typed.size(), c.left) << c.what;
    GUIManager::Instance().PopAllScreens();
    // The row with a focused box leaves its three characters queued, which would spoil a row after
    // it.
    input->typed.clear();
  }
}

TEST_F(GUIScreen, ALowerScreenOfModeOneTakesNoKeys) {
  // This mode lets a screen below the top have the input focus, yet the keyboard stays with the
  // top screen; the last three checks tell the two apart.
  IntrusivePtr<TestScreen> lower = Push(kStack, Screen::kInputBelowTop);
  const auto lowerBoxes = AddBoxes(*lower, 2);
  IntrusivePtr<TestScreen> top = Push(kStack);
  const auto topBoxes = AddBoxes(*top, 1);
  topBoxes[0]->focused = true;
  script->Run(Frame(150, 150));
  // The lower screen's unfocused boxes leave the queue to the top screen, which keeps Tab for itself.
  script->Run(Frame(150, 150).Press({kKeyTab, kKeyHome}));
  EXPECT_EQ(lower->GetKey(), 0);
  EXPECT_EQ(top->GetKey(), kKeyTab);
  EXPECT_EQ(FocusedIndex(lowerBoxes), -1);
  // Tab has gone with the frame and Home still waits. Had the lower screen drained the queue for
  // its unfocused boxes, Home would be missing too.
  EXPECT_EQ(input->keyDowns, (std::deque<int32_t>{kKeyHome}));
  EXPECT_TRUE(lower->HasInputFocus());
  EXPECT_FALSE(lower->HoldsKeyboard());
  EXPECT_TRUE(top->HoldsKeyboard());
}

TEST_F(GUIScreen, ARequestedCursorComesFirst) {
  IntrusivePtr<TestScreen> stack = Shown(-60, 0);
  EXPECT_EQ(stack->GetAskedCursor(), -1);
  // The pointer is over "under", whose cursor is 1, so reading 5 shows that the request comes
  // before the component.
  stack->SetCursor(5);
  script->Idle();
  EXPECT_EQ(Mouse().GetCursorId(), 5);
  EXPECT_EQ(stack->GetRequestedCursor(), -1);
  // The ask outlives the pass that applied it.
  EXPECT_EQ(stack->GetAskedCursor(), 5);
  // The request was used up by the earlier pass, so a refresh falls back to the component's cursor
  // 1. The asked value stays 5 and is no sign of what is shown.
  stack->SetCursorRefreshWanted(true);
  script->Idle();
  EXPECT_EQ(Mouse().GetCursorId(), 1);
  EXPECT_EQ(stack->GetAskedCursor(), 5);
}

TEST_F(GUIScreen, TheScreenHintThenItsNodeThenTheComponentHint) {
  IntrusivePtr<TestScreen> stack = Shown(60, 0);
  script->Idle();
  EXPECT_EQ(Mouse().GetHintText(), u"over hint");
  auto node = MakeIntrusive<SceneNode>();
  struct Row {
    const char* what;
    std::function<void()> before;
    int32_t x;
    int32_t y;
    std::u16string text;
    bool node;
  };
  // The rows run on one screen and build on each other. A screen hint or hint node is used up by
  // the frame that shows it, which is why the second row, with nothing set, gets the component's
  // hint.
  const Row rows[] = {
      {"the screen hint text", [&] { stack->SetScreenHint(u"screen tip", 50); }, -60, 0, u"screen tip",
       false},
      {"then the waiting component hint", [] {}, -60, 0, u"under hint", false},
      {"the screen hint node", [&] { stack->SetScreenHintNode(node); }, -60, 0, u"under hint", true},
      {"an empty screen hint clears", [&] { stack->SetScreenHint(u"", 0); }, -60, 0, u"", false},
      {"the topmost of two", [] {}, 0, 0, u"over hint", false},
      {"a disabled component that forces its hint", [] {}, -200, 100, u"disabled hint", false},
      {"a hidden component gives none", [] {}, 200, 100, u"", false},
      {"hints switched off", [&] { stack->SetShowHints(false); }, 60, 0, u"", false},
  };
  for (const Row& row : rows) {
    row.before();
    script->Run(Frame{row.x, row.y});
    EXPECT_EQ(Mouse().GetHintText(), row.text) << row.what;
    EXPECT_EQ(Mouse().GetHintNode() == node, row.node) << row.what;
  }
  // A single backslash means that no screen hint is waiting. Empty text cannot mean that, as it is
  // itself a request to clear the hint.
  EXPECT_EQ(stack->GetScreenHint(), u"\\");
  EXPECT_FALSE(stack->GetScreenHintNode());
}

TEST_F(GUIScreen, OnlyTheTopmostModalScreenDrivesTheCursorAndHint) {
  // Both screens use the same layout, so the same component lies under the pointer in each, and
  // the hint text tells which screen supplied it.
  IntrusivePtr<TestScreen> modal = Push(kStack, Screen::kInputModal);
  IntrusivePtr<TestScreen> top = Push(kStack, Screen::kInputTopOnly);
  FrameScript::Watch(*In(top, "under"), {kEventMouseIn});
  script->Run({Frame{-60, 0}, Frame{-60, 0}});
  EXPECT_TRUE(modal->HasInputFocus());
  EXPECT_FALSE(top->HasInputFocus());
  // The top one takes input all the same.
  EXPECT_EQ(FrameScript::TakeEvents(), (Events{{"under", 3}}));
  EXPECT_EQ(Mouse().GetHintText(), u"under hint");
  // The top screen tries a new component hint, a refresh and a screen hint of its own; none may
  // replace the modal screen's hint.
  In(top, "under")->SetHint(u"top hint");
  top->SetHintRefreshWanted(true);
  top->SetScreenHint(u"top screen", 0);
  script->Idle(2);
  EXPECT_EQ(Mouse().GetHintText(), u"under hint");
  // Suspending takes the input focus away even from the topmost modal screen.
  modal->SetInputSuspended(true);
  script->Idle();
  EXPECT_FALSE(modal->HasInputFocus());
}

TEST_F(GUIScreen, TheKeyQueueIsDrainedOnlyWhileBoxesWaitForTheFocus) {
  struct Case {
    const char* what;
    int32_t boxes;
    bool focusFirst;
    size_t left;
  };
  const Case cases[] = {
      {"no edit box", 0, false, 2},
      {"boxes, none focused", 2, false, 0},
      {"a focused box", 2, true, 2},
  };
  for (const Case& c : cases) {
    IntrusivePtr<TestScreen> stack = Shown();
    const auto boxes = AddBoxes(*stack, c.boxes);
    if (c.focusFirst) boxes[0]->focused = true;
    input->keyDowns.clear();
    // Three keys are queued and the end of the frame takes one, so 2 means that the screen left
    // the queue alone and 0 that it drained it.
    script->Run(Frame(150, 150).Press({kKeyD, kKeyD, kKeyD}));
    EXPECT_EQ(input->keyDowns.size(), c.left) << c.what;  // the frame's end takes one
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIScreen, CtrlLeftRightAndDCycleTheDebugInfo) {
  struct Case {
    int32_t before;
    std::vector<int32_t> held;
    bool left;
    int32_t after;
  };
  // The next value is the old one plus 1, modulo 3, and not negative: −8 gives −7, which is 2
  // above −9. The largest int gives 2147483648, which leaves 2, so the addition must not wrap to a
  // negative number.
  const Case cases[] = {
      {0, {kKeyLeftControl}, true, 1},
      {1, {kKeyRightControl}, true, 2},
      {2, {kKeyLeftControl}, true, 0},
      {-7, {kKeyLeftControl}, true, 0},
      {-8, {kKeyLeftControl}, true, 2},
      {std::numeric_limits<int32_t>::max(), {kKeyLeftControl}, true, 2},
      {0, {}, true, 0},
      {0, {kKeyLeftControl}, false, 0},
  };
  IntrusivePtr<TestScreen> stack = Shown();
  for (const Case& c : cases) {
    Config::Instance().debuginfo = c.before;
    // The right button is down in every row, so the rows differ in Ctrl and the left button;
    // without either of them the value stays.
    script->Run(Frame(150, 150, c.left, true).Hold(c.held).Press({kKeyD}));
    EXPECT_EQ(Config::Instance().debuginfo, c.after) << c.before;
    script->Idle();
  }
}

TEST_F(GUIScreen, AReleaseOffEveryComponentClearsThePressesOfTheTree) {
  IntrusivePtr<TestScreen> stack = Shown(-60, 0);
  const IntrusivePtr<GUIComponent> under = In(stack, "under");
  // The press starts on "under", the move to −90 begins a drag, and −150 is off every component.
  // Both flags last while the button is held.
  script->Run({Frame{-60, 0, true}, Frame{-90, 0, true}, Frame{-150, 0, true}});
  EXPECT_TRUE(under->Input().mousePressed);
  EXPECT_TRUE(under->Input().dragStarted);
  // The release happens where no component can receive it, so the screen has to clear the flags
  // across the tree itself.
  script->Run(Frame{-150, 0});
  EXPECT_FALSE(under->Input().mousePressed);
  EXPECT_FALSE(under->Input().dragStarted);
}

TEST_F(GUIScreen, AnInjectedPointerStateLastsOneFrame) {
  IntrusivePtr<TestScreen> stack = Shown();
  FrameScript::Watch(*In(stack, "under"), {kEventMouseIn, kEventMouseOut, kEventMouseLeftPressed});
  // For one frame these values replace the pointer of the script, which stays at 150, 150.
  stack->InjectPointerState(-60, 0, true, false);
  script->Run({Frame{150, 150}, Frame{150, 150}});
  const std::vector<Fired> fired = FrameScript::Take();
  ASSERT_EQ(fired.size(), 3u);
  // The frame at 16 ms sees the injected point and button; the one at 32 ms sees the real pointer
  // again and reports it leaving from there.
  EXPECT_EQ(fired[0], (Fired{"under", 3, -60, 0, 16}));
  EXPECT_EQ(fired[1], (Fired{"under", 6, -60, 0, 16}));
  EXPECT_EQ(fired[2], (Fired{"under", 4, 150, 150, 32}));
}

TEST_F(GUIScreen, TabMovesTheFocusBetweenUsableBoxes) {
  struct Case {
    const char* what;
    int32_t count;
    int32_t focused;
    std::vector<int32_t> held;
    // Makes the second box unusable in one way, so that Tab from box 0 has to go on to box 2.
    std::function<void(FakeEditBox& second)> spoil;
    int32_t expected;
  };
  const auto none = [](FakeEditBox&) {};
  // Tab wraps at both ends: from box 2 forward to 0, and backward with none focused to 2. With no
  // second usable box to go to, nothing changes, not even when no box is focused.
  const Case cases[] = {
      {"Tab from the last", 3, 2, {}, none, 0},
      {"Shift+Tab from the last", 3, 2, {kKeyLeftShift}, none, 1},
      {"Ctrl+Tab", 3, 2, {kKeyLeftControl}, none, 2},
      {"Tab with none focused", 3, -1, {}, none, 0},
      {"Shift+Tab with none focused", 3, -1, {kKeyRightShift}, none, 2},
      {"a disabled box is skipped", 3, 0, {}, [](FakeEditBox& b) { b.GetRoot()->SetEnabled(false); }, 2},
      {"a hidden box is skipped", 3, 0, {}, [](FakeEditBox& b) { b.GetRoot()->SetVisible(false); }, 2},
      {"a box that is no input box is skipped", 3, 0, {}, [](FakeEditBox& b) { b.mode = 0; }, 2},
      {"a forwarding box is skipped", 3, 0, {}, [](FakeEditBox& b) { b.mode = 1; }, 2},
      {"one box: nothing", 1, -1, {}, none, -1},
      {"two boxes, the other unusable: nothing", 2, 0, {}, [](FakeEditBox& b) { b.mode = 0; }, 0},
  };
  for (const Case& c : cases) {
    IntrusivePtr<TestScreen> stack = Shown();
    const auto boxes = AddBoxes(*stack, c.count);
    if (c.focused >= 0) boxes[static_cast<size_t>(c.focused)]->focused = true;
    // The row with one box has no second one to change.
    if (c.count > 1) c.spoil(*boxes[1]);
    script->Run(Frame(150, 150).Hold(c.held).Press({kKeyTab}));
    EXPECT_EQ(FocusedIndex(boxes), c.expected) << c.what;
    // A box that gains the focus through Tab also has its text selected, once. Rows where the
    // focus stays put are left out.
    if (c.expected >= 0 && c.expected != c.focused) {
      EXPECT_EQ(boxes[static_cast<size_t>(c.expected)]->selections, 1) << c.what;
    }
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIScreen, ASuspendedScreenSamplesNothingAndActsOnNoStaleKey) {
  IntrusivePtr<TestScreen> stack = Shown();
  const auto boxes = AddBoxes(*stack, 3);
  boxes[0]->focused = true;
  script->Run(Frame(150, 150).Press({kKeyTab}));
  EXPECT_EQ(FocusedIndex(boxes), 1);
  stack->SetInputSuspended(true);
  // Tab was the last key the screen read. Two suspended frames must neither act on it again nor
  // take the new pointer position.
  script->Run(Frame(-60, 0).Times(2));
  EXPECT_EQ(FocusedIndex(boxes), 1);
  EXPECT_EQ(stack->Sample().mouseX, 150);
  EXPECT_FALSE(stack->HasInputFocus());
  stack->SetInputSuspended(false);
  // After resuming, a new Tab moves on from box 1 to 2, and the pointer is sampled again.
  script->Run(Frame(-60, 0).Press({kKeyTab}));
  EXPECT_EQ(FocusedIndex(boxes), 2);
  EXPECT_EQ(stack->Sample().mouseX, -60);
}

TEST_F(GUIScreen, EditFocusIsGivenToOneBoxAndOnlyWhileTheTaskIsAlive) {
  IntrusivePtr<TestScreen> stack = Shown();
  const auto boxes = AddBoxes(*stack, 3);
  boxes[2]->mode = 0;
  EXPECT_TRUE(stack->SetEditFocus(boxes[1].get()));
  EXPECT_EQ(FocusedIndex(boxes), 1);
  EXPECT_EQ(stack->FindFocusedEditBox(), boxes[1]);
  // True means that the screen acted, not that the box got the focus: box 1 loses it and none
  // takes over.
  EXPECT_TRUE(stack->SetEditFocus(boxes[2].get()));  // takes no focus
  EXPECT_EQ(FocusedIndex(boxes), -1);
  EXPECT_FALSE(stack->FindFocusedEditBox());
  boxes[2]->mode = 1;  // a forwarding box holds the focus when it is given
  EXPECT_TRUE(stack->SetEditFocus(boxes[2].get()));
  EXPECT_EQ(FocusedIndex(boxes), 2);
  stack->SetEditFocus(boxes[0].get());
  // The pop ends the screen's task at once, without waiting for a pass. From here on focus
  // requests are refused, so neither clearing nor moving takes the focus from box 0.
  GUIManager::Instance().PopScreen(stack);
  EXPECT_FALSE(stack->SetEditFocus(nullptr));
  stack->MoveEditFocus(false, true);
  EXPECT_EQ(FocusedIndex(boxes), 0);
}

TEST_F(GUIScreen, LoadingFocusesTheFirstBoxWhenNoneHasTheFocus) {
  auto loaded = MakeIntrusive<TestScreen>();
  // The boxes are added before loading, so that Load finds them when it looks for one to focus.
  const auto boxes = AddBoxes(*loaded, 2);
  ASSERT_TRUE(loaded->Load(kStack));
  EXPECT_EQ(FocusedIndex(boxes), 0);
  // Unlike a move by Tab, the focus given on loading does not select the text.
  EXPECT_EQ(boxes[0]->selections, 0);
}

}  // namespace
}  // namespace qlx::test::gui_screen_test
