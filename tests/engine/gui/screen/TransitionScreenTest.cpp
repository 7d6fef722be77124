/*
 * Runs the transition on a clock the test moves itself and checks its timetable: the swap 500 ms
 * after the start and the exit at 1000 ms. For the swap the transition leaves the stack, removes
 * the screen that was on top when it was made, runs its action or pushes its target screens, and
 * goes back on top. Start pushes a counting transition whose action records the stack; PassAt then
 * sets the time and runs one scheduler pass. Stacks are compared by serial, bottom first.
 */
#include "engine/gui/screen/TransitionScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/gui/ScreenFixture.h"

namespace qlx::test::transition_screen_test {
namespace {

// The stack at the moment of perform, by serial, bottom first; then pushes its screen.
struct Performed {
  std::vector<int32_t> stack;
};

class RecordingAction : public TransitionScreen::Action {
 public:
  RecordingAction(std::vector<Performed>& log, IntrusivePtr<Screen> next)
      : log_(log), next_(std::move(next)) {}
  void perform() override {
    Performed seen;
    // Read before the push below, so the record shows the stack after the removals and before
    // anything new arrives.
    for (const auto& screen : GUIManager::Instance().GetScreenList())
      seen.stack.push_back(screen->GetSerial());
    log_.push_back(seen);
    // Without a next screen the action only records.
    if (next_) GUIManager::Instance().PushScreen(next_, 0, true);
  }

 private:
  // A reference to the fixture's log, which must exist for as long as the action can run.
  std::vector<Performed>& log_;
  IntrusivePtr<Screen> next_;
};

// Counts its passes and its removals from the scheduler.
class CountingTransition : public TransitionScreen {
 public:
  CountingTransition() : TransitionScreen(0) {}
  void Update() override {
    // Counted before the base call, which may take the transition off the stack during this very
    // pass.
    ++updates;
    TransitionScreen::Update();
  }
  // Tells a real removal from the scheduler apart from the pop and push that the swap does.
  void OnRemove() override {
    ++removals;
    TransitionScreen::OnRemove();
  }
  int32_t updates = 0;
  int32_t removals = 0;
};

class TransitionScreenTest : public ScreenFixture {
 protected:
  // The default argument is evaluated at each call, so every transition started without one gets a
  // new screen.
  IntrusivePtr<CountingTransition> Start(IntrusivePtr<Screen> next = MakeIntrusive<Screen>()) {
    auto transition = MakeIntrusive<CountingTransition>();
    transition->SetAction(std::make_unique<RecordingAction>(performed, std::move(next)));
    GUIManager::Instance().PushScreen(transition, 0, true);
    // Becomes the zero point for PassAt.
    start = static_cast<int64_t>(transition->GetStartTime());
    return transition;
  }
  // One scheduler pass at ms after the transition's start.
  void PassAt(int64_t ms) {
    // The timer is refreshed first, so the step is measured from the current time and not from
    // that of the last pass.
    Core::Instance().GetSystemTimer()->Update();
    const int64_t now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
    // Moves forward only; a time already passed leaves the clock as it is and still runs a pass.
    if (start + ms > now) clock->Advance(static_cast<uint64_t>(start + ms - now));
    Core::Instance().GetTaskManager().Run();
  }
  static std::vector<int32_t> Stack() {
    std::vector<int32_t> serials;
    for (const auto& screen : GUIManager::Instance().GetScreenList()) serials.push_back(screen->GetSerial());
    return serials;
  }
  static IntrusivePtr<Screen> Pushed() {
    auto screen = MakeIntrusive<Screen>();
    GUIManager::Instance().PushScreen(screen, 0, true);
    return screen;
  }

  std::vector<Performed> performed;
  int64_t start = 0;
};

using GuiTransition = TransitionScreenTest;

TEST_F(GuiTransition, OnAnEmptyStackItSwapsAtHalfTimeAndLeavesAtTheEnd) {
  auto next = MakeIntrusive<Screen>();
  IntrusivePtr<CountingTransition> transition = Start(next);
  // With nothing on the stack there is no screen to remember, which -1 stands for; serials start
  // above it.
  EXPECT_EQ(transition->GetPreviousTopSerial(), -1);
  EXPECT_EQ(transition->GetName(), "*TransitionScreen");
  EXPECT_FALSE(transition->IsGuiScreen());
  EXPECT_EQ(transition->GetInputMode(), 0);
  PassAt(0);
  // 499 and 500 enclose the swap, and 999 and 1000 below enclose the exit, so each limit is exact
  // to the millisecond.
  PassAt(499);
  EXPECT_TRUE(performed.empty());
  PassAt(500);
  ASSERT_EQ(performed.size(), 1u);
  EXPECT_TRUE(performed[0].stack.empty());  // itself popped, nothing else there
  // The transition is above the new screen again, so the second half of the fade covers it.
  EXPECT_EQ(Stack(), (std::vector<int32_t>{next->GetSerial(), transition->GetSerial()}));
  PassAt(999);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{next->GetSerial(), transition->GetSerial()}));
  PassAt(1000);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{next->GetSerial()}));
  // A late pass shows that the action does not run a second time.
  PassAt(1500);
  EXPECT_EQ(performed.size(), 1u);
  EXPECT_FALSE(log->HasLineWith("Failed to remove screen task"));
}

TEST_F(GuiTransition, TheSwapRemovesOnlyTheRememberedTopScreen) {
  struct Case {
    const char* what;
    bool closeOldTopFirst;
  };
  // In the second row the remembered screen is gone by half time, and the swap must not remove
  // another in its place.
  const Case cases[] = {{"old top still there", false}, {"old top closed during the fade", true}};
  for (const Case& c : cases) {
    performed.clear();
    IntrusivePtr<Screen> bottom = Pushed();
    IntrusivePtr<Screen> oldTop = Pushed();
    auto next = MakeIntrusive<Screen>();
    IntrusivePtr<CountingTransition> transition = Start(next);
    // The old top is remembered by its serial, which can be checked against the stack later
    // without keeping that screen there.
    EXPECT_EQ(transition->GetPreviousTopSerial(), oldTop->GetSerial()) << c.what;
    PassAt(100);
    if (c.closeOldTopFirst) GUIManager::Instance().PopScreen(oldTop);
    // A popup opened during the fade, above the transition.
    IntrusivePtr<Screen> popup = Pushed();
    PassAt(200);
    PassAt(500);
    ASSERT_EQ(performed.size(), 1u) << c.what;
    // The same result for both rows: bottom stays even when the old top is already gone, and the
    // popup stays although it was opened above the transition.
    EXPECT_EQ(performed[0].stack, (std::vector<int32_t>{bottom->GetSerial(), popup->GetSerial()})) << c.what;
    // The new screen goes above the popup, and the transition above both.
    EXPECT_EQ(Stack(), (std::vector<int32_t>{bottom->GetSerial(), popup->GetSerial(), next->GetSerial(),
                                             transition->GetSerial()}))
        << c.what;
    GUIManager::Instance().PopAllScreens();
    // A pass after emptying the stack lets the scheduler deal with the popped screens before the
    // next row starts.
    Core::Instance().GetTaskManager().Run();
  }
}

TEST_F(GuiTransition, WithoutAnActionTheTargetScreensArePushedInOrder) {
  IntrusivePtr<Screen> oldTop = Pushed();
  auto transition = MakeIntrusive<TransitionScreen>(0);
  auto first = MakeIntrusive<Screen>();
  auto second = MakeIntrusive<Screen>();
  // No action is set here, so at half time the transition pushes these itself, the first below the
  // second.
  transition->SetTargetScreens(first, second);
  GUIManager::Instance().PushScreen(transition, 0, true);
  start = static_cast<int64_t>(transition->GetStartTime());
  PassAt(500);
  EXPECT_EQ(Stack(),
            (std::vector<int32_t>{first->GetSerial(), second->GetSerial(), transition->GetSerial()}));
  PassAt(1000);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{first->GetSerial(), second->GetSerial()}));
}

TEST_F(GuiTransition, ASlowFrameSwapsOnceAndTheTransitionLeavesAtTheNextPass) {
  auto next = MakeIntrusive<Screen>();
  IntrusivePtr<CountingTransition> transition = Start(next);
  // One step past both limits, 500 and 1000. The pass does the swap only, so the new screen is in
  // place before the transition goes.
  PassAt(1200);
  EXPECT_EQ(performed.size(), 1u);
  EXPECT_TRUE(transition->IsSwitched());
  EXPECT_EQ(Stack(), (std::vector<int32_t>{next->GetSerial(), transition->GetSerial()}));
  // The next pass, 16 ms later, finds the swap done and the time over.
  PassAt(1216);
  EXPECT_EQ(performed.size(), 1u);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{next->GetSerial()}));
}

TEST_F(GuiTransition, TheSwapKeepsOneSchedulerEntryRunOncePerPass) {
  TaskManager& tasks = Core::Instance().GetTaskManager();
  // Counts are taken relative to this, since the fixture may have tasks of its own.
  const int32_t before = tasks.GetTaskCount();
  IntrusivePtr<CountingTransition> transition = Start();
  EXPECT_EQ(tasks.GetTaskCount(), before + 1);
  int32_t passes = 0;
  // 21 passes from 0 to 960 ms; the swap falls in the one at 528, the first past 500. A second
  // scheduler entry left by going back on the stack would make updates run ahead of passes.
  for (int64_t ms = 0; ms <= 960; ms += 48) {
    PassAt(ms);
    ++passes;
    EXPECT_EQ(transition->updates, passes) << ms;
  }
  // The transition and the screen the action pushed.
  EXPECT_EQ(tasks.GetTaskCount(), before + 2);
  PassAt(1000);
  // The pass at 1000 ends the transition, but the scheduler reports the removal only in a later
  // pass.
  EXPECT_EQ(transition->removals, 0);
  PassAt(1016);
  PassAt(1032);
  // One removal for the whole run, so the swap's own pop and push did not reach OnRemove.
  EXPECT_EQ(transition->removals, 1);
  // What is left is the screen the action pushed.
  EXPECT_EQ(tasks.GetTaskCount(), before + 1);
}

TEST_F(GuiTransition, TheFadeRunsOnTheSystemTimerAboveEveryScreen) {
  Core::Instance().GetGameTimer()->Start(false);
  auto transition = MakeIntrusive<TransitionScreen>(0x00102030u);
  start = static_cast<int64_t>(transition->GetStartTime());
  const IntrusivePtr<SceneNode> fade = transition->GetFadeNode();
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->GetLayer(), 99);
  EXPECT_EQ(fade->GetVisualProperties()->width, 800.0f);
  EXPECT_EQ(fade->GetVisualProperties()->height, 600.0f);
  ASSERT_EQ(fade->GetKeyframes().size(), 2u);
  // Keyframe times are absolute and lie on the same timeline as start, not counted from 0.
  EXPECT_EQ(fade->GetKeyframes()[0]->GetTime(), start + 500);
  // The top byte is alpha. The middle keyframe keeps the given 102030 and raises alpha to FF, and
  // the last one goes back to 00, fully clear.
  EXPECT_EQ(fade->GetKeyframes()[0]->GetColor(), 0xFF102030u);
  EXPECT_EQ(fade->GetKeyframes()[1]->GetTime(), start + 1000);
  EXPECT_EQ(fade->GetKeyframes()[1]->GetColor(), 0x00102030u);
  struct Case {
    int64_t ms;
    uint8_t alpha;
  };
  // Half of 255 is 127.5. On the way up this comes out as 127 and on the way down as 128, as if
  // 127 had been taken off 255.
  const Case cases[] = {{0, 0}, {250, 127}, {500, 255}, {750, 128}, {1000, 0}};
  for (const Case& c : cases) {
    PassAt(c.ms);
    // This transition was never pushed, so the scheduler pass only moves the time and the node has
    // to be updated by hand.
    fade->Update();
    EXPECT_EQ(fade->GetAlpha(), c.alpha) << c.ms;
  }
  // The test still holds the fade node, so the object exists, but losing its transition must end
  // its life in the scene.
  transition.reset();
  EXPECT_FALSE(fade->IsAlive());
}

}  // namespace
}  // namespace qlx::test::transition_screen_test
