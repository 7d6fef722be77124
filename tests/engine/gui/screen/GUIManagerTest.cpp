/*
 * Runs screens through the real stack and scheduler and checks list order, lookups, lifetime and
 * closing. Probe screens write their calls into one shared journal, so a single comparison proves
 * both which calls came and in what order. A pushed screen is held twice, by the manager's list
 * and by a scheduler entry. A pop empties the first at once, while the second keeps the object
 * until a later pass. The tests therefore alternate stack changes with script->Idle, which runs
 * passes, and compare names, journal and live count in between.
 */
#include "engine/gui/screen/GUIManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/Screen.h"
#include "tests/engine/gui/ScreenFixture.h"

namespace qlx::test::gui_manager_test {
namespace {

// A bare screen that records its calls in a shared journal under its name, and can act in its update.
class Probe : public Screen {
 public:
  // The journal is borrowed as a raw pointer, so it has to outlive the probe and any pass that
  // still runs it.
  Probe(std::string name, std::vector<std::string>* journal, int32_t mode = kInputTopOnly)
      : journal_(journal) {
    SetName(std::move(name));
    SetInputMode(mode);
  }
  // The entry is written before the base update, so activation and input follow it in the expected
  // journals. The action comes last, which means a probe that pops itself has already finished the
  // base work of that pass.
  void Update() override {
    journal_->push_back("update " + GetName());
    Screen::Update();
    if (action) action(*this);
  }
  void OnActivate() override { journal_->push_back("activate " + GetName()); }
  void OnDeactivate() override { journal_->push_back("deactivate " + GetName()); }
  void ProcessInput() override { journal_->push_back("input " + GetName()); }

  // Called at the end of each update while set, not just once; the test that pops and pushes
  // itself relies on the repeat.
  void (*action)(Probe&) = nullptr;

 private:
  std::vector<std::string>* journal_;
};

class GUIManagerTest : public ScreenFixture {
 protected:
  IntrusivePtr<Probe> Make(const std::string& name, int32_t mode = Screen::kInputTopOnly) {
    return MakeIntrusive<Probe>(name, &journal, mode);
  }
  // Bottom of the stack first, so the last name is the top screen.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& screen : GUIManager::Instance().GetScreenList()) names.push_back(screen->GetName());
    return names;
  }
  // Leaves the journal empty, so a check covers just the calls since the previous take.
  std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;
};

using GUIManager = GUIManagerTest;
using Manager = qlx::GUIManager;

TEST_F(GUIManager, PushAppendsAndPushingBelowKeepsTheTop) {
  Manager& manager = Manager::Instance();
  manager.PushScreen(Make("a"), 0, true);
  manager.PushScreen(Make("b"), 0, true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
  // Both probes are updated, but in the default top-only mode just b, the last in the list, is
  // activated and given input.
  script->Idle();
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"update a", "update b", "activate b", "input b"}));
  // With false the screen goes in at the bottom: a, b becomes c, a, b.
  manager.PushScreen(Make("c"), 0, false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c", "a", "b"}));
  script->Idle(2);
  // The new screen runs last (it was added to the scheduler last); the top is not activated again.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"update a", "update b", "input b", "update c",
                                                     "update a", "update b", "input b", "update c"}));
  EXPECT_EQ(manager.GetTopScreen()->GetName(), "b");
  EXPECT_TRUE(manager.IsTopScreen(manager.GetTopScreen().get()));
  EXPECT_FALSE(manager.IsTopScreen(manager.FindScreen("a").get()));
}

TEST_F(GUIManager, NullIsIgnoredAndAnEmptyStackPopsNothing) {
  Manager& manager = Manager::Instance();
  // Compared with a count taken beforehand, since the fixture may have tasks of its own.
  const int32_t tasks = Core::Instance().GetTaskManager().GetTaskCount();
  manager.PushScreen(nullptr, 0, true);
  EXPECT_TRUE(manager.GetScreenList().empty());
  EXPECT_EQ(Core::Instance().GetTaskManager().GetTaskCount(), tasks);
  // Null asks for the top screen, and here there is none to take.
  EXPECT_FALSE(manager.PopScreen(nullptr));
  EXPECT_FALSE(manager.GetTopScreen());
  // The top is null here too, yet a null screen must not count as being on top.
  EXPECT_FALSE(manager.IsTopScreen(nullptr));
}

TEST_F(GUIManager, PopTakesTheGivenScreenOrTheTop) {
  Manager& manager = Manager::Instance();
  auto a = Make("a");
  manager.PushScreen(a, 0, true);
  manager.PushScreen(Make("b"), 0, true);
  manager.PushScreen(Make("c"), 0, true);
  // The named screen leaves from the bottom and the order of the others stays; the null pop below
  // then takes c, the top.
  EXPECT_TRUE(manager.PopScreen(a));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(manager.PopScreen(nullptr));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
  // a and c were popped before any pass ran, so neither is ever updated or activated.
  script->Idle();
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"update b", "activate b", "input b"}));
  manager.PopAllScreens();
  EXPECT_TRUE(manager.GetScreenList().empty());
  script->Idle();
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_EQ(Screen::LiveCount(), 1);  // a is still held here
}

TEST_F(GUIManager, AScreenWithoutATaskStillLeavesTheList) {
  Manager& manager = Manager::Instance();
  auto a = Make("a");
  manager.PushScreen(a, 0, true);
  // Removes the task behind the manager's back, so that its list and the scheduler disagree when
  // the pop comes.
  Core::Instance().GetTaskManager().RemoveTask(a);
  script->Idle();  // the scheduler drops the entry
  EXPECT_TRUE(manager.PopScreen(a));
  EXPECT_EQ(Logged("Failed to remove screen task"), 1u);
  EXPECT_TRUE(manager.GetScreenList().empty());
}

TEST_F(GUIManager, FindByModeSerialAndName) {
  Manager& manager = Manager::Instance();
  // Two screens share a name and a mode. The search by mode starts at the top and finds c; the
  // search by name starts at the bottom and finds a.
  auto a = Make("twin", Screen::kInputModal);
  auto b = Make("b", Screen::kInputBelowTop);
  auto c = Make("twin", Screen::kInputModal);
  auto d = Make("d");
  for (const auto& screen : {a, b, c, d}) manager.PushScreen(screen, 0, true);
  struct Case {
    IntrusivePtr<Screen> found;
    IntrusivePtr<Screen> expected;
  };
  // The lookups run while this table is built, before the pop below. d was made last, so its
  // serial plus one belongs to no screen.
  const Case cases[] = {
      {manager.FindTopScreenByMode(Screen::kInputModal), c},
      {manager.FindTopScreenByMode(Screen::kInputBelowTop), b},
      {manager.FindTopScreenByMode(Screen::kInputTopOnly), d},
      {manager.FindTopScreenByMode(7), nullptr},
      {manager.FindScreenBySerial(a->GetSerial()), a},
      {manager.FindScreenBySerial(d->GetSerial()), d},
      {manager.FindScreenBySerial(d->GetSerial() + 1), nullptr},
      {manager.FindScreen("twin"), a},
      {manager.FindScreen("d"), d},
      {manager.FindScreen("Twin"), nullptr},
      {manager.FindScreen(""), nullptr},
  };
  int32_t index = 0;
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << "case " << index++;
  // d is still alive through the local pointer, so finding nothing proves that the lookups search
  // the stack and not the live screens. It was also the one top-only screen, so that mode has no
  // match left.
  manager.PopScreen(d);
  EXPECT_FALSE(manager.FindScreenBySerial(d->GetSerial()));
  EXPECT_EQ(manager.FindTopScreenByMode(Screen::kInputTopOnly), nullptr);
}

void PopSelf(Probe& probe) {
  // The temporary pointer ends with this statement, so the next line touches the probe when
  // neither the list nor this function holds it.
  Manager::Instance().PopScreen(IntrusivePtr<Screen>(&probe));
  // Still alive: the scheduler's entry holds it until the pass ends.
  probe.SetLayer(5);
}

TEST_F(GUIManager, AScreenPoppingItselfLivesUntilTheNextPass) {
  {
    // The inner block drops the test's own reference, leaving the stack and the scheduler as the
    // holders.
    auto self = Make("self");
    self->action = &PopSelf;
    Manager::Instance().PushScreen(self, 0, true);
  }
  EXPECT_EQ(Screen::LiveCount(), 1);
  script->Idle();
  EXPECT_TRUE(Manager::Instance().GetScreenList().empty());
  EXPECT_EQ(Screen::LiveCount(), 1);
  // The second pass lets go of the entry without running it: the journal below has one update.
  script->Idle();
  EXPECT_EQ(Screen::LiveCount(), 0);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"update self", "activate self", "input self"}));
}

void PopOwnScreen(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  FrameScript::Record(sender, kEventClick, x, y);
  Manager::Instance().PopScreen(IntrusivePtr<Screen>(sender->GetScreen()));
}

TEST_F(GUIManager, AScreenPoppedFromItsOwnHandlerLivesUntilTheNextPass) {
  {
    IntrusivePtr<TestScreen> stack = Push(kStack);
    In(stack, "under")->SetHandler(kEventClick, &PopOwnScreen);
    FrameScript::Watch(*In(stack, "over"), {kEventClick});
  }
  // At 0, 0 the components "under" and "over" overlap. The button goes down in the third frame and
  // up in the fourth, which makes the click.
  script->Run({Frame(0, 0), Frame(0, 0), Frame(0, 0, true), Frame(0, 0)});
  // The click popped the screen before "over" had its turn, which it still got.
  EXPECT_EQ(FrameScript::TakeEvents(),
            (std::vector<std::pair<std::string, int32_t>>{{"under", kEventClick}, {"over", kEventClick}}));
  EXPECT_TRUE(Manager::Instance().GetScreenList().empty());
  EXPECT_EQ(Screen::LiveCount(), 1);
  script->Idle();
  EXPECT_EQ(Screen::LiveCount(), 0);
}

void PopAndPushSelf(Probe& probe) {
  // Holds the screen across the gap between the pop and the push.
  const IntrusivePtr<Screen> self(&probe);
  Manager::Instance().PopScreen(self);
  Manager::Instance().PushScreen(self, 0, true);
}

TEST_F(GUIManager, AScreenPoppingAndPushingItselfRunsOncePerPass) {
  auto self = Make("self");
  self->action = &PopAndPushSelf;
  Manager::Instance().PushScreen(self, 0, true);
  Manager::Instance().PushScreen(Make("other"), 0, false);
  // Three passes give three updates of self: the repeated push neither doubles its turn nor moves
  // it behind other, and no second activation is recorded.
  script->Idle(3);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{
                               "update self", "activate self", "input self", "update other", "update self",
                               "input self", "update other", "update self", "input self", "update other"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"other", "self"}));
}

// Notes the call under the root's name with the number 21, so it shows up in the same record as
// the component events.
void Closed(const IntrusivePtr<GUIScreen>& screen) { FrameScript::Record(screen->GetRoot(), 21, 0, 0); }

TEST_F(GUIManager, CloseWaitsForTheRootsClosingAnimation) {
  auto modal = Push(kModal);
  script->Idle(2);
  modal->Close(&Closed);
  script->Idle(12);  // 192 ms
  EXPECT_EQ(Manager::Instance().GetTopScreen(), modal);
  EXPECT_TRUE(FrameScript::Take().empty());
  // Two more frames make 224 ms, so the closing ends between 192 and 224 ms. The callback must
  // then have run once, and the later frames must not repeat it.
  script->Idle(2);
  EXPECT_TRUE(Manager::Instance().GetScreenList().empty());
  const std::vector<Fired> fired = FrameScript::Take();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].component, "root");
  script->Idle(5);
  EXPECT_EQ(FrameScript::Take().size(), 0u);
  // Just the test's own pointer is left; neither the stack, the scheduler nor the finished closing
  // still holds the screen.
  EXPECT_EQ(modal->RefCount(), 1);
}

TEST_F(GUIManager, CloseWithoutAnEndingDestroyPopsAtTheNextUpdateAndARootWithoutANodePopsAtOnce) {
  auto stay = MakeIntrusive<TestScreen>();
  ASSERT_TRUE(stay->LoadText(Layout("")));
  Manager::Instance().PushScreen(stay, 0, true);
  script->Idle();
  // This root has a node but no closing animation to wait for, so a single pass both pops the
  // screen and calls back.
  stay->Close(&Closed);
  script->Idle();
  EXPECT_TRUE(Manager::Instance().GetScreenList().empty());
  EXPECT_EQ(FrameScript::TakeEvents(), (std::vector<std::pair<std::string, int32_t>>{{"root", 21}}));
  script->Idle(5);
  EXPECT_TRUE(FrameScript::Take().empty());

  auto bare = MakeIntrusive<TestScreen>();
  ASSERT_TRUE(bare->LoadText("<screen><rootcomponent><name>root</name></rootcomponent></screen>"));
  ASSERT_FALSE(bare->GetRoot()->GetNode());
  EXPECT_EQ(Logged("inline.xml: root component has no node"), 1u);
  // Close is not called here: the first pass alone takes a screen whose root has no node off the
  // stack.
  Manager::Instance().PushScreen(bare, 0, true);
  script->Idle();
  EXPECT_TRUE(Manager::Instance().GetScreenList().empty());
}

TEST_F(GUIManager, CloseOwnerScreenClosesTheSendersScreen) {
  auto base = Push(kStack);
  auto modal = Push(kModal);
  script->Idle();
  CloseOwnerScreen(In(modal, "okbutton"), 0, 0);
  // The sender is disabled within the call, before any frame runs, while the screen below stays
  // usable.
  EXPECT_FALSE(In(modal, "okbutton")->IsEnabled());
  EXPECT_TRUE(In(base, "under")->IsEnabled());
  // 14 frames are 224 ms, by which time the modal layout's closing animation has ended.
  script->Idle(14);
  EXPECT_EQ(Names(), (std::vector<std::string>{"stack"}));
}

}  // namespace
}  // namespace qlx::test::gui_manager_test
