/*
 * Drives the tournament settings screen through its real buttons and checks the captions and the
 * chat lines it sends. The tournament's state decides the mode when the screen is pushed: 0 means
 * creating, with every row editable, while 0x0001 means an existing tournament where only the
 * prizes change. Create, set prizes and delete each go out as a /tournament line, and the screen
 * closes once that line is accepted. Tests advance the clock before sending, because a line too
 * soon after another is refused.
 */
#include "client/social/tournament/TourSettingsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/social/tournament/TourSettingNames.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/screen/PopupScreen.h"
#include "tests/client/social/tournament/TourScreenFixture.h"

namespace qlx::test::tour_settings_screen_test {
namespace {

using TourSettingsScreen = TourScreenFixture;

// Whether any of the row's buttons shows.
bool RowButtonsShown(const IntrusivePtr<GUIScreen>& screen, const std::string& row) {
  // Looks for buttons numbered 1 to 4 of both kinds. A row may have fewer, so a missing button is
  // skipped, but the row itself must exist because the lookup result is used straight away.
  for (int32_t k = 1; k <= 4; ++k) {
    for (const char* kind : {"decbutton", "incbutton"}) {
      const IntrusivePtr<GUIComponent> button =
          screen->GetRoot()->FindComponent(row, true)->FindComponent(kind + std::to_string(k), true);
      if (button && button->IsVisible()) return true;
    }
  }
  return false;
}

// Edits start time, art option and lower level, then compares the complete line sent. The screen
// works on its own copy of the settings, so the shared tournament must still hold the old values
// afterwards.
TEST_F(TourSettingsScreen, CreatingSendsTheValidatedSettingsWithTheStartTime) {
  tournament->settings.state = 0;
  tournament->settings.levelMin = 12;
  tournament->settings.levelMax = 20;
  tournament->settings.roundHours = 48;
  const auto screen = PushScreen<qlx::TourSettingsScreen>();
  ASSERT_TRUE(screen->IsLoaded());
  EXPECT_TRUE(screen->IsCreating());
  for (const std::string_view row : TourSettingNames)
    EXPECT_TRUE(RowButtonsShown(screen, std::string(row))) << row;
  EXPECT_TRUE(Find(screen, "tour_create")->IsEnabled());
  EXPECT_FALSE(Find(screen, "tour_finish")->IsEnabled());
  EXPECT_TRUE(Find(screen, "tour_setprizes")->IsEnabled());
  EXPECT_EQ(ValueOf(screen, "tour_level"), "12 - 20");
  EXPECT_EQ(ValueOf(screen, "tour_location"), "Training Grounds");
  EXPECT_EQ(ValueOf(screen, "tour_useart"), "No");
  // Start 0: midnight of the day an hour from now.
  EXPECT_EQ(ValueOf(screen, "tour_starttime"), "15/12/2026 00:00:00");
  EXPECT_EQ(ValueOf(screen, "tour_prize1"), "#{!0xFFFF0000}<undefined>");

  // The text shows midnight, but the clock behind it already stands at hour 11, an hour after
  // 10:30 without the minutes. One step up therefore gives 12:00 and not 01:00.
  Find(screen, "tour_starttime/incbutton2")->FireClick(true);
  EXPECT_EQ(ValueOf(screen, "tour_starttime"), "15/12/2026 12:00:00");
  Find(screen, "tour_useart/incbutton1")->FireClick(true);
  EXPECT_EQ(ValueOf(screen, "tour_useart"), "Yes");
  // The levels' lower bound: 12 down 10 times stops at 3.
  for (int32_t i = 0; i < 10; ++i) Find(screen, "tour_level/decbutton1")->FireClick(true);
  EXPECT_EQ(ValueOf(screen, "tour_level"), "3 - 20");

  AdvanceTime(1000);
  const size_t mark = Mark();
  Find(screen, "tour_create")->FireClick(true);
  // After the leading 1 come state, area, lowest and highest level, round hours and start time.
  // State 257 is 0x0001 plus the art option's 0x0100, and the start is kNow plus one and a half
  // hours, 12:00.
  EXPECT_EQ(SaidSince(mark),
            (std::vector<SaidLine>{{"", u"/tournament 1 257 1 3 20 48 134418096000000000"}}));
  RunUntilGone(qlx::TourSettingsScreen::kName);
  EXPECT_FALSE(Open(qlx::TourSettingsScreen::kName));
  // The game client's record is not touched.
  EXPECT_EQ(tournament->settings.state, 0);
  EXPECT_EQ(tournament->settings.levelMin, 12);
}

// With a tournament already open, the prize rows are the only ones with visible buttons, and
// finish takes the place of create.
TEST_F(TourSettingsScreen, AnOpenTournamentEditsOnlyThePrizes) {
  tournament->settings.state = 0x0001;
  tournament->settings.startTime = 134418096000000000;
  const auto screen = PushScreen<qlx::TourSettingsScreen>();
  EXPECT_FALSE(screen->IsCreating());
  for (const std::string_view row : TourSettingNames) {
    EXPECT_EQ(RowButtonsShown(screen, std::string(row)), row == "tour_prize1" || row == "tour_prize2") << row;
  }
  EXPECT_FALSE(Find(screen, "tour_create")->IsEnabled());
  EXPECT_TRUE(Find(screen, "tour_finish")->IsEnabled());

  Find(screen, "tour_prize1/incbutton1")->FireClick(true);
  EXPECT_EQ(ValueOf(screen, "tour_prize1"), "1000#{ec}");
  // Shift held at the click: 10000.
  script->Run(Frame(0, 0).Hold({kKeyLeftShift}));
  Find(screen, "tour_prize2/incbutton1")->FireClick(true);
  script->Idle();
  EXPECT_EQ(ValueOf(screen, "tour_prize2"), "10000#{ec}");
  // The second button raises artA from 0 to 1, and that adds the item part to the text.
  Find(screen, "tour_prize2/incbutton2")->FireClick(true);
  EXPECT_EQ(ValueOf(screen, "tour_prize2"), "10000#{ec} + item: type 1, rank 1, grade 0");

  AdvanceTime(1000);
  const size_t mark = Mark();
  Find(screen, "tour_setprizes")->FireClick(true);
  // After the leading 2 each prize contributes four numbers: money, artA, artB and artC. The first
  // prize has no item, yet its artB is sent as 1, the lowest value it can have.
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/tournament 2 1000 0 1 0 10000 1 1 0"}}));
  RunUntilGone(qlx::TourSettingsScreen::kName);
  EXPECT_FALSE(Open(qlx::TourSettingsScreen::kName));
}

// Finish only opens a popup; the delete line depends on the answer. Since the mark is taken before
// the click, the single expected line also shows that asking sends nothing extra.
TEST_F(TourSettingsScreen, DeleteOnlyAfterYes) {
  tournament->settings.state = 0x0001;
  const auto screen = PushScreen<qlx::TourSettingsScreen>();
  AdvanceTime(1000);
  const size_t mark = Mark();
  Find(screen, "tour_finish")->FireClick(true);
  const auto popup = DynamicPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  ASSERT_TRUE(popup);
  EXPECT_EQ(WideToUtf8(popup->GetMessageText()->GetCaption()), "Do you REALLY want\nto DELETE tournament?");
  script->Idle();
  PopupScreen::OnYes(popup->GetYesButton(), 0, 0);
  RunUntilGone(qlx::TourSettingsScreen::kName);
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/tournament -1"}}));
  EXPECT_FALSE(Open(qlx::TourSettingsScreen::kName));

  // No: nothing is sent and the screen stays.
  const auto again = PushScreen<qlx::TourSettingsScreen>();
  AdvanceTime(1000);
  const size_t noMark = Mark();
  Find(again, "tour_finish")->FireClick(true);
  const auto asked = DynamicPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  ASSERT_TRUE(asked);
  script->Idle();
  PopupScreen::OnNo(asked->GetNoButton(), 0, 0);
  // The frames give a close or a late line time to happen before the checks that neither did.
  script->Idle(20);
  EXPECT_EQ(SaidSince(noMark), std::vector<SaidLine>{});
  EXPECT_TRUE(Open(qlx::TourSettingsScreen::kName));
}

// Both actions are available while creating, so one loop covers them. The screen must stay open on
// a refusal, or the user's edits would be lost with it.
TEST_F(TourSettingsScreen, ARefusedLineKeepsTheScreenOpen) {
  tournament->settings.state = 0;
  for (const char* action : {"tour_create", "tour_setprizes"}) {
    SCOPED_TRACE(action);
    const auto screen = PushScreen<qlx::TourSettingsScreen>();
    AdvanceTime(1000);
    const size_t mark = Mark();
    bool blocked = false;
    // This line is accepted and starts the flood interval. The click follows with no time passing,
    // so the screen's own line is refused and only "hello" is recorded.
    ASSERT_TRUE(SendSay("", u"hello", blocked, true));
    Find(screen, action)->FireClick(true);
    script->Idle(20);
    EXPECT_TRUE(Open(qlx::TourSettingsScreen::kName));
    EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"hello"}}));
    // The screen is still open at this point, and leaving it would let the next round's Open check
    // find the old one.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

// The screen validates its copy when it is pushed, so even the first captions show values in
// range.
TEST_F(TourSettingsScreen, HostileSettingsAreValidatedBeforeAnyText) {
  tournament->settings.state = 0;
  tournament->settings.levelMin = -5;
  tournament->settings.levelMax = 120;
  tournament->settings.roundHours = 0;
  tournament->settings.areaId = 4444;
  const auto screen = PushScreen<qlx::TourSettingsScreen>();
  EXPECT_EQ(ValueOf(screen, "tour_level"), "3 - 50");
  EXPECT_EQ(ValueOf(screen, "tour_roundduration"), "6");
  EXPECT_EQ(ValueOf(screen, "tour_location"), "Training Grounds");
  EXPECT_EQ(screen->GetSettings().areaId, 1);
}

}  // namespace
}  // namespace qlx::test::tour_settings_screen_test
