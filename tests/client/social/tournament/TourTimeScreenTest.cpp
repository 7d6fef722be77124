/*
 * Drives the screen where a player picks three of five match times, from the toggles to the chat
 * line that carries their mask. Each toggle updates the counter and the OK button. OK sends the
 * mask, and only an accepted line stores it in the shared tournament and closes the screen; after
 * a refusal the choice stays for another try.
 */
#include "client/social/tournament/TourTimeScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/social/tournament/TourScreenFixture.h"

namespace qlx::test::tour_time_screen_test {
namespace {

class TourTimeScreenTest : public TourScreenFixture {
 protected:
  void SetUp() override {
    // The base must run first, since it creates the tournament filled in here. Start, round length
    // and round give the slot times that the captions are checked against.
    TourScreenFixture::SetUp();
    tournament->settings.startTime = static_cast<int64_t>(MakeFileTime(2026, 12, 20, 18, 0, 0));
    tournament->settings.roundHours = 24;
    tournament->standing.state = 3;
    tournament->standing.round = 1;
  }
  static void Toggle(const IntrusivePtr<GUIScreen>& screen, int32_t slot) {
    Find(screen, "time" + std::to_string(slot) + "/switch")->FireClick(true);
  }
};

using TourTimeScreen = TourTimeScreenTest;

TEST_F(TourTimeScreen, ThreeChosenTimesSendTheirMaskAndClose) {
  const auto screen = PushScreen<qlx::TourTimeScreen>();
  ASSERT_TRUE(screen->IsLoaded());
  EXPECT_EQ(WideToUtf8(Find(screen, "time1")->GetCaption()), "21/12/2026 20:24:00");
  EXPECT_EQ(WideToUtf8(Find(screen, "time5")->GetCaption()), "22/12/2026 15:36:00");
  EXPECT_FALSE(Find(screen, "okbutton")->IsEnabled());
  EXPECT_EQ(WideToUtf8(Find(screen, "counter")->GetCaption()), "#{!0xFFFF0000}0/3");

  Toggle(screen, 1);
  Toggle(screen, 3);
  EXPECT_EQ(WideToUtf8(Find(screen, "counter")->GetCaption()), "#{!0xFFFF0000}2/3");
  EXPECT_FALSE(Find(screen, "okbutton")->IsEnabled());
  // Two chosen: the handler refuses too.
  const size_t before = Mark();
  // Calling the handler directly gets past the disabled button, so this checks the handler's own
  // count.
  qlx::TourTimeScreen::OnOkButton(Find(screen, "okbutton"), 0, 0);
  EXPECT_EQ(SaidSince(before), std::vector<SaidLine>{});
  EXPECT_TRUE(Open(qlx::TourTimeScreen::kName));

  Toggle(screen, 4);
  EXPECT_EQ(WideToUtf8(Find(screen, "counter")->GetCaption()), "#{!0xFF00FF00}3/3");
  // A chosen switch draws the tick over the checkbox by appending it to the caption; an unchosen
  // one shows the bare box.
  EXPECT_EQ(WideToUtf8(Find(screen, "time1/switch")->GetCaption()), "#{checkbox}#{<-32}#{btn_ok}");
  EXPECT_EQ(WideToUtf8(Find(screen, "time2/switch")->GetCaption()), "#{checkbox}");
  EXPECT_TRUE(Find(screen, "okbutton")->IsEnabled());

  AdvanceTime(1000);
  const size_t mark = Mark();
  Find(screen, "okbutton")->FireClick(true);
  // Slots 1, 3 and 4 give the mask 1 + 4 + 8 = 13, sent after the number 10.
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/tournament 10 13"}}));
  EXPECT_EQ(tournament->standing.timeMask, 13);
  RunUntilGone(qlx::TourTimeScreen::kName);
  EXPECT_FALSE(Open(qlx::TourTimeScreen::kName));
}

TEST_F(TourTimeScreen, ARefusedLineKeepsTheScreenOpenAndTheMaskUnset) {
  const auto screen = PushScreen<qlx::TourTimeScreen>();
  for (int32_t slot : {2, 3, 5}) Toggle(screen, slot);
  AdvanceTime(1000);
  const size_t mark = Mark();
  bool blocked = false;
  ASSERT_TRUE(SendSay("", u"hello", blocked, true));
  // Within the flood interval of the line before: refused.
  Find(screen, "okbutton")->FireClick(true);
  EXPECT_EQ(tournament->standing.timeMask, 0);
  script->Idle(20);
  EXPECT_TRUE(Open(qlx::TourTimeScreen::kName));
  // Once the interval has passed, the same button works without toggling again: slots 2, 3 and 5
  // still give 2 + 4 + 16 = 22.
  AdvanceTime(1000);
  Find(screen, "okbutton")->FireClick(true);
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"hello"}, {"", u"/tournament 10 22"}}));
  EXPECT_EQ(tournament->standing.timeMask, 22);
}

}  // namespace
}  // namespace qlx::test::tour_time_screen_test
