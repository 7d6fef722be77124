/*
 * Checks that open popups hold the game timer and that it runs again when the last holder is gone.
 * Each case is a list of steps played in order, with the expected timer state checked after each
 * step. Popups are only created and destroyed here, without being pushed on the screen stack, so
 * the hold depends on their lifetime alone.
 */
#include "engine/gui/screen/PopupPause.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/gui/screen/PopupScreen.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::popup_pause_test {
namespace {

class PopupPauseTest : public PopupFixture {};

using GuiPopupPause = PopupPauseTest;

// One step of a case: open a popup of a kind under a name, close (destroy) one, or turn the switch.
struct Step {
  enum What { kOpen, kClose, kSwitch } what;
  std::string name;
  int32_t value;  // kind to open, switch state
  bool pausedAfter;
};

TEST_F(GuiPopupPause, TheGameTimerRunsAgainWhenTheLastPausingPopupCloses) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"one popup", {{Step::kOpen, "a", 1, true}, {Step::kClose, "a", 0, false}}},
      {"two overlapping popups",
       {{Step::kOpen, "a", 1, true},
        {Step::kOpen, "b", 2, true},
        {Step::kClose, "a", 0, true},
        {Step::kClose, "b", 0, false}}},
      {"a failed layout neither pauses nor resumes",
       {{Step::kOpen, "bad", 0, false},
        {Step::kClose, "bad", 0, false},
        {Step::kOpen, "a", 1, true},
        {Step::kOpen, "bad", 0, true},
        {Step::kClose, "bad", 0, true},
        {Step::kClose, "a", 0, false}}},
      {"the switch turned off while one is open",
       {{Step::kOpen, "a", 1, true}, {Step::kSwitch, "", 0, true}, {Step::kClose, "a", 0, false}}},
      {"switch off",
       {{Step::kSwitch, "", 0, false},
        {Step::kOpen, "a", 1, false},
        {Step::kSwitch, "", 1, false},
        {Step::kClose, "a", 0, false}}},
  };
  for (const Case& c : cases) {
    // The switch is static and outlives a case: the fourth one leaves it off, which would spoil
    // the next without this line.
    PopupPause::SetEnabled(true);
    std::map<std::string, IntrusivePtr<PopupScreen>> open;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      switch (step.what) {
        case Step::kOpen:
          // Kind 0 has no layout that loads, so the popups named bad must not count as holders.
          open[step.name] = MakeIntrusive<PopupScreen>(step.value);
          break;
        case Step::kClose:
          // The map owns the popup, so erasing the entry destroys it and releases its hold.
          open.erase(step.name);
          break;
        case Step::kSwitch:
          PopupPause::SetEnabled(step.value != 0);
          break;
      }
      // The switch matters only at the moment of opening. Turned off later, it leaves the timer
      // paused until the popup closes; turned on later, it does not pause for a popup that is
      // already open.
      EXPECT_EQ(GameTimerPaused(), step.pausedAfter) << c.what << ", step " << i;
    }
    EXPECT_EQ(PopupPause::Count(), 0) << c.what;
  }
}

}  // namespace
}  // namespace qlx::test::popup_pause_test
