/*
 * Drives a hint popup through the GUI manager's screen stack and checks its text, its arrow, its
 * form position and its effect on the game clock. Open pushes a hint whose close action appends a
 * line to a shared list; a test then closes the hint, lets script->Idle run, and compares that
 * list with the order it expects. The list and the watched arrow are function statics, because the
 * close actions take no arguments, so SetUp resets both. A raw pointer from Open is valid only
 * while its hint is on the stack.
 */
#include "client/items/HintScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/Vector3f.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupPause.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/scene/RecordingGraph.h"

namespace qlx::test::hint_screen_test {
namespace {

using Hint = qlx::HintScreen;

// What the close actions saw, in order.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// The arrow of the popup under test, watched by the close action.
IntrusivePtr<SceneNode>& WatchedArrow() {
  // A strong reference, so the node object can still be asked whether it is alive after the popup
  // that made it is destroyed.
  static IntrusivePtr<SceneNode> arrow;
  return arrow;
}

// Reads the game timer itself and not the PopupPause count, so the tests see the effect of a pause
// and not only its bookkeeping.
bool ClockPaused() { return Core::Instance().GetGameTimer()->IsPaused(); }

void RecordClosed() {
  // The state is sampled while the action runs, which is what lets a test prove the closing order.
  // A watched arrow that was never set also prints "gone".
  Events().push_back(std::string("closed, clock ") + (ClockPaused() ? "paused" : "running") + ", arrow " +
                     (WatchedArrow() && WatchedArrow()->IsAlive() ? "alive" : "gone"));
}

class HintScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    Events().clear();
    WatchedArrow() = nullptr;
    // The tests expect the clock to stop, so pausing is switched on here whatever state an earlier
    // test left it in.
    PopupPause::SetEnabled(true);
  }
  void TearDown() override {
    // The static outlives the fixture; dropping the node first keeps it from being held past the
    // base teardown.
    WatchedArrow() = nullptr;
    PopupFixture::TearDown();
  }

  RecordingGraph graph{true};

  // Pushes a hint; the stack holds the only strong reference, so popping destroys it.
  static Hint* Open(const std::u16string& text, const std::string& layout = Hint::kLayout,
                    Hint::ClosedAction action = &RecordClosed) {
    // The action is attached before the push, so even a hint that closes itself for a bad layout
    // reports its closing. The local reference ends on return.
    auto hint = MakeIntrusive<Hint>(text, layout);
    hint->onClosed = action;
    GUIManager::Instance().PushScreen(hint, 0, true);
    return hint.get();
  }
  // Looks the screen up by name, so it can be used when the pointer from Open no longer points to
  // anything.
  static bool Stacked(const char* name) { return GUIManager::Instance().FindScreen(name) != nullptr; }
};

using HintScreen = HintScreenTest;

TEST_F(HintScreen, TheMessageIsInFontOneWithAnOpaqueBlackShadowOfTypeZero) {
  Hint* hint = Open(u"Read the player list");
  const IntrusivePtr<GUIComponent> text = hint->GetComponent("messagetext");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetCaption(), u"Read the player list");
  EXPECT_EQ(text->GetCaptionStyle().fontSlot, 1);
  EXPECT_EQ(text->GetCaptionStyle().shadowType, 0);
  EXPECT_EQ(text->GetCaptionStyle().shadowColor, 0xFF000000u);
  EXPECT_TRUE(hint->HoldsPause());
  EXPECT_TRUE(ClockPaused());
}

// Fixes the closing order: the pause is released, then onClosed runs, then the arrow expires. An
// action can therefore still use the arrow and finds the clock running.
TEST_F(HintScreen, OkAndCancelBothCloseItTheClockRunsBeforeOnClosedAndTheArrowGoesAfter) {
  for (const char* button : {"okbutton", "cancelbutton"}) {
    Events().clear();
    Hint* hint = Open(u"text");
    hint->ShowArrow(Vector3f(10.0f, 20.0f, -1.0f), 0.0f);
    // Must be taken before the click, since the hint may not be touched once it has closed.
    WatchedArrow() = hint->GetArrow();
    script->Idle();
    hint->GetComponent(button)->FireClick(true);
    script->Idle(20);
    EXPECT_FALSE(Stacked("HintScreen")) << button;
    EXPECT_EQ(Events(), std::vector<std::string>{"closed, clock running, arrow alive"}) << button;
    // The node is still held here, so a non-null arrow that is not alive was expired and not
    // merely released.
    ASSERT_TRUE(WatchedArrow()) << button;
    EXPECT_FALSE(WatchedArrow()->IsAlive()) << button;
    EXPECT_FALSE(ClockPaused()) << button;
    WatchedArrow() = nullptr;
  }
}

// A rotation of zero means "leave the node file's angle", so passing 0.0 gives 0.7853982 and not
// an unturned arrow, while -1.0 is applied as given.
TEST_F(HintScreen, ASecondArrowReplacesTheFirstAndZeroKeepsTheFilesRotation) {
  Hint* hint = Open(u"text");
  hint->ShowArrow(Vector3f(540.0f, -472.0f, -1.0f), -1.0f);
  // Holding the first arrow keeps its address from being reused, which makes the later pointer
  // comparison meaningful.
  const IntrusivePtr<SceneNode> first = hint->GetArrow();
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(*first->GetRotation(), -1.0f);
  hint->ShowArrow(Vector3f(-160.0f, 407.0f, -1.0f), 0.0f);
  const IntrusivePtr<SceneNode> second = hint->GetArrow();
  ASSERT_TRUE(second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_FALSE(first->IsAlive());
  EXPECT_TRUE(second->IsAlive());
  // The node file turns the arrow by a quarter of pi.
  EXPECT_FLOAT_EQ(*second->GetRotation(), 0.7853982f);
  EXPECT_FLOAT_EQ(second->GetPosition()->x, -160.0f);
  EXPECT_FLOAT_EQ(second->GetPosition()->y, 407.0f);
  EXPECT_EQ(second->GetLayer(), 18);
  EXPECT_EQ(second->GetParent(), nullptr);
  // The arrow has no parent node, so it has to be found among the nodes registered directly with
  // the graph.
  const std::vector<const HierarchyNode*> registered = graph.Registered();
  EXPECT_NE(std::find(registered.begin(), registered.end(), second.get()), registered.end());
}

TEST_F(HintScreen, TheFormMovesToTheGivenPosition) {
  Hint* hint = Open(u"text");
  hint->SetFormPosition(Vector3f(0.0f, 120.0f, 0.0f));
  const IntrusivePtr<GUIComponent> form = hint->GetComponent("form");
  ASSERT_TRUE(form);
  EXPECT_FLOAT_EQ(form->GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(form->GetPosition().y, 120.0f);
}

// Opens the next hint from the close action of the first.
void OpenNextHint() {
  // The two entries bracket the push: the first shows the old pause already released, the second
  // shows the new one taken before PushScreen returns.
  Events().push_back(std::string("first closed, clock ") + (ClockPaused() ? "paused" : "running"));
  auto next = MakeIntrusive<Hint>(u"next");
  next->onClosed = &RecordClosed;
  GUIManager::Instance().PushScreen(next, 0, true);
  Events().push_back(std::string("next open, clock ") + (ClockPaused() ? "paused" : "running"));
}

// Pauses are counted, not switched: with two popups open, closing either one leaves the clock
// stopped, and only the second close brings the count to 0. A confirmation popup shares the same
// count.
TEST_F(HintScreen, TheClockStaysPausedUntilTheLastPausingPopupCloses) {
  struct Case {
    const char* what;
    bool closeFirstFirst;
    bool secondIsQuestion;
  };
  const Case cases[] = {
      {"two hints, the first closed first", true, false},
      {"two hints, the second closed first", false, false},
      {"a hint and a confirmation popup", true, true},
  };
  for (const Case& c : cases) {
    Hint* first = Open(u"one");
    GUIScreen* second = nullptr;
    if (c.secondIsQuestion) {
      auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
      GUIManager::Instance().PushScreen(popup, 0, true);
      second = popup.get();
    } else {
      second = Open(u"two");
    }
    script->Idle();
    EXPECT_TRUE(ClockPaused()) << c.what;
    GUIScreen* closedFirst = c.closeFirstFirst ? static_cast<GUIScreen*>(first) : second;
    GUIScreen* closedLast = c.closeFirstFirst ? second : static_cast<GUIScreen*>(first);
    // For a hint this pointer is dead after the following Idle, so only closedLast is used from
    // there on.
    closedFirst->Close(nullptr);
    script->Idle(20);
    EXPECT_TRUE(ClockPaused()) << c.what;
    closedLast->Close(nullptr);
    script->Idle(20);
    EXPECT_FALSE(ClockPaused()) << c.what;
    EXPECT_EQ(PopupPause::Count(), 0) << c.what;
    EXPECT_EQ(GUIManager::Instance().GetTopScreen(), nullptr) << c.what;
  }
}

TEST_F(HintScreen, ACloseActionThatOpensTheNextHintPausesAgainWithinTheSameFrame) {
  Hint* first = Open(u"one", Hint::kLayout, &OpenNextHint);
  script->Idle();
  first->Close(nullptr);
  script->Idle(20);
  EXPECT_EQ(Events(), (std::vector<std::string>{"first closed, clock running", "next open, clock paused"}));
  EXPECT_TRUE(ClockPaused());
  // The name matches the second hint, which is still open; that is also why RecordClosed has added
  // no entry.
  EXPECT_TRUE(Stacked("HintScreen"));
}

// A hint without a working okbutton would trap the player behind a paused game, so it takes no
// pause, logs one warning and removes itself, still running its close action.
TEST_F(HintScreen, ALayoutThatCannotCloseItselfNeitherPausesNorStays) {
  struct Case {
    const char* layout;
    const char* warning;
  };
  const Case cases[] = {
      {"/-gui/test/hint_bare.xml", "HintScreen::HintScreen: /-gui/test/hint_bare.xml has no okbutton"},
      {"/-gui/test/no_such_hint.xml", "HintScreen::HintScreen: cannot load /-gui/test/no_such_hint.xml"},
  };
  for (const Case& c : cases) {
    Events().clear();
    log->lines.clear();
    Hint* hint = Open(u"text", c.layout);
    EXPECT_FALSE(hint->HoldsPause()) << c.layout;
    EXPECT_FALSE(ClockPaused()) << c.layout;
    // The first count allows one HintScreen warning in total and the second requires it to be the
    // expected one.
    EXPECT_EQ(WarningsWith("HintScreen::"), 1) << c.layout;
    EXPECT_EQ(WarningsWith(c.warning), 1) << c.layout;
    script->Idle();
    EXPECT_FALSE(Stacked("HintScreen")) << c.layout;
    script->Idle();
    EXPECT_EQ(Events(), std::vector<std::string>{"closed, clock running, arrow gone"}) << c.layout;
    EXPECT_EQ(PopupPause::Count(), 0) << c.layout;
  }
}

}  // namespace
}  // namespace qlx::test::hint_screen_test
