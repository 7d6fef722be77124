/*
 * Runs a ClanInfoWaitScreen on the GUIManager's stack with a scripted clock and frame loop, then
 * asks whether it is still there. Open pushes the screen and Waiting looks it up by name, so an
 * instance left over from one case would answer for the next. The wait is ended in turn by time,
 * by another screen opening, by its button and by a layout that cannot be loaded.
 */
#include "client/social/clan/ClanInfoWaitScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::clan_info_wait_screen_test {
namespace {

using Wait = qlx::ClanInfoWaitScreen;

class ClanInfoWaitScreenTest : public PopupFixture {
 protected:
  static Wait* Open(const std::string& layout = Wait::kLayout) {
    auto wait = MakeIntrusive<Wait>(layout);
    // The local reference ends with this function; the raw pointer returned stays usable while the
    // manager keeps the screen on its stack.
    GUIManager::Instance().PushScreen(wait, 0, true);
    return wait.get();
  }
  static bool Waiting() { return GUIManager::Instance().FindScreen(Wait::kName) != nullptr; }
};

using ClanInfoWaitScreen = ClanInfoWaitScreenTest;

TEST_F(ClanInfoWaitScreen, StaysUntilTheWaitRunsOut) {
  struct Case {
    int64_t after;
    bool waiting;
  };
  // The wait is 10 s from the opening frame; the twenty frames after the step add about 0.3 s.
  for (const Case c : {Case{0, true}, Case{5000, true}, Case{9000, true}, Case{10100, false}}) {
    Open();
    script->Idle();
    // A step of 9000 ms ends near 9.3 s and still waits, while 10100 ms is past the limit before
    // the twenty frames run.
    clock->Advance(c.after);
    script->Idle(20);
    EXPECT_EQ(Waiting(), c.waiting) << c.after;
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(ClanInfoWaitScreen, GoesWhenTheClanScreenOpensAboveIt) {
  Open();
  script->Idle();
  const IntrusivePtr<TestScreen> clan = Push(kStack);
  clan->SetName("ClanInfoScreen");
  script->Idle(20);
  EXPECT_FALSE(Waiting());
  EXPECT_TRUE(GUIManager::Instance().IsTopScreen(clan.get()));
}

TEST_F(ClanInfoWaitScreen, TheCloseButtonEndsTheWaitAndTheScreenHoldsTheInput) {
  Wait* wait = Open();
  EXPECT_EQ(wait->GetInputMode(), Wait::kInputModal);
  script->Idle();
  const IntrusivePtr<GUIComponent> close = wait->GetComponent("okbutton");
  ASSERT_TRUE(close);
  close->FireClick(true);
  script->Idle(20);
  EXPECT_FALSE(Waiting());
}

TEST_F(ClanInfoWaitScreen, AMissingLayoutGivesOneLineAndLeavesTheStack) {
  Open("/-gui/nosuchwait.xml");
  script->Idle(2);
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(WarningsWith("ClanInfoWaitScreen::ClanInfoWaitScreen: cannot load /-gui/nosuchwait.xml"), 1);
}

}  // namespace
}  // namespace qlx::test::clan_info_wait_screen_test
