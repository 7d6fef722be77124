/*
 * Checks the main menu's rules as functions of plain values: background movement, texts, the
 * delete button, lock rows, ban times and the delete popup. The fixture sets English texts for the
 * keys, so most results read as the player sees them. Times are counted in 100-nanosecond ticks
 * and passed in, so no clock is involved. Markup in nicks, warnings and reasons is expected to be
 * gone from the results.
 */
#include "client/lobby/MainMenuRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PlayerLock.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::main_menu_rules_test {
namespace {

class MainMenuRulesTest : public testing::Test {
 protected:
  // The texts are in place for the lifetime of each test. A key that is not listed comes back
  // behind "$hierarchy.", which the last lock row relies on.
  ScopedTokenLocalizer texts{{
      {u"Screen.Main.welcomeText", u"Welcome, %s!"},
      {u"Screen.Main.warning1", u"Note: %s"},
      {u"Screen.Main.warning2", u"Account note: %s"},
      {u"Autorization.playerdelete_info", u"Deletion in %d h"},
      {u"Autorization.playerdelete_popup", u"Delete the player? It goes in %d hours."},
      {u"Autorization.playerdelete_code", u"Type the code."},
      {u"msg.lockkind0", u"Banned: %s"},
      {u"msg.lockkind1", u"Locked: %s"},
      {u"msg.lockkind2", u"Restricted: %s"},
      {u"msg.feeincluded", u"fee included"},
      {u"msg.exit_secondclient", u"Another copy signed in."},
      {u"msg.exit_srvrestarted", u"The server restarted."},
      {u"msg.exit_locked", u"The account is locked."},
      {u"playerlocationstatus.bannedfor", u"Banned for %d h %d min"},
  }};
};

using MainMenuRules = MainMenuRulesTest;

// A lock of the kind, cost and reason, ending at until.
IntrusivePtr<PlayerLock> Lock(int16_t kind, int32_t cost, std::u16string reason, int64_t until = 0) {
  // The two zeros are values the rules tested here do not depend on; the second argument is the
  // end of the lock as a file time.
  return MakeIntrusive<PlayerLock>(0, until, 0, kind, cost, std::move(reason));
}

TEST_F(MainMenuRules, TheBackgroundDriftsTowardTheMouseAndStopsAtTheEnds) {
  struct Case {
    float position;
    float mouseX;
    int64_t dtMs;
    float expected;
  };
  // The step is the mouse's distance from the centre divided by 2000, times the seconds passed. At
  // the left edge that is -512 / 2000 * 0.5 = -0.128, so 0.5 becomes 0.372.
  const Case cases[] = {
      {0.5f, 512.0f, 1000, 0.5f},                               // the centre of a 1024 screen: still
      {0.5f, 1024.0f, 1000, 0.756f},                            // the right edge: 512 / 2000 per second
      {0.5f, 0.0f, 500, 0.372f},                                // the left edge, half a second
      {0.9f, 1024.0f, 1000, 1.0f},                              // clamped at 1
      {1.0f, 1024.0f, 16, 1.0f},     {0.1f, 0.0f, 1000, 0.0f},  // clamped at 0
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(NextDriftPosition(c.position, c.mouseX, 1024.0f, c.dtMs), c.expected)
        << c.position << " " << c.mouseX;
  }
  float position = 0.5f;
  // Each 16 ms frame adds about 0.0041, so the end is reached after some 123 frames and the rest
  // push against the limit. The exact comparison holds because the value is clamped, not merely
  // close to 1.
  for (int32_t frame = 0; frame < 300; ++frame) position = NextDriftPosition(position, 1024.0f, 1024.0f, 16);
  EXPECT_EQ(position, 1.0f);
}

TEST_F(MainMenuRules, LayersSpanTheScreenFromLeftEdgeToRightEdge) {
  // Coordinates start at the screen's centre, so its left edge is -512. The layer moves by the
  // part that does not fit: 1600 - 1024 = 576, half of it at 0.5, giving -512 - 288 = -800. At 1
  // the right edge lands on -1088 + 1600 = 512.
  EXPECT_FLOAT_EQ(BackgroundLayerLeft(1600.0f, 1024.0f, 0.0f), -512.0f);
  EXPECT_FLOAT_EQ(BackgroundLayerLeft(1600.0f, 1024.0f, 0.5f), -800.0f);
  EXPECT_FLOAT_EQ(BackgroundLayerLeft(1600.0f, 1024.0f, 1.0f), -1088.0f);
  // A layer as wide as the screen has nothing to spare and stays put at any position.
  EXPECT_FLOAT_EQ(BackgroundLayerLeft(1024.0f, 1024.0f, 0.7f), -512.0f);
}

TEST_F(MainMenuRules, GreetingAndAttentionTexts) {
  EXPECT_EQ(WelcomeText("Alpha1"), u"Welcome, Alpha1!");
  EXPECT_EQ(WelcomeText("Al#{!0xFFFF0000}pha"), u"Welcome, Alpha!");
  EXPECT_EQ(WelcomeText(""), u"");
  // A pending deletion wins over the warning, and 0 hours still counts as pending; -1 means there
  // is none. Without either there is no text at all, which differs from an empty one.
  EXPECT_EQ(AttentionText(48, "ignored", 0), u"Deletion in 48 h");
  EXPECT_EQ(AttentionText(0, "", 0), u"Deletion in 0 h");
  EXPECT_EQ(AttentionText(-1, "Check #{:www:x}mail", 0), u"Note: Check mail");
  EXPECT_EQ(AttentionText(-1, "Check mail", 2), u"Account note: Check mail");
  EXPECT_EQ(AttentionText(-1, "", 2), std::nullopt);
}

TEST_F(MainMenuRules, TheDeleteButtonIsForYoungPlayersWithoutAPendingDeletion) {
  // The arguments are the player id, the level and the deletion countdown. Level 20 is already too
  // high, a countdown of 0 is still a pending deletion, and id 0 means there is no player.
  EXPECT_TRUE(ShowsDeleteButton(77, 19, -1));
  EXPECT_FALSE(ShowsDeleteButton(77, 20, -1));
  EXPECT_FALSE(ShowsDeleteButton(77, 3, 0));
  EXPECT_FALSE(ShowsDeleteButton(0, 3, -1));
}

TEST_F(MainMenuRules, LockRows) {
  struct Case {
    int16_t kind;
    int32_t cost;
    std::u16string reason;
    std::u16string row;
    std::u16string fee;
  };
  // Kind 0 shows no price even though its cost is 500, since it cannot be bought off. Kinds 2 and
  // 3 mention the fee. Kind 3 has no text, so its key appears and the reason is lost with the
  // missing placeholder.
  const Case cases[] = {
      {0, 500, u"cheating", u"05/03/2020 10:00:00:   #{^240}Banned: cheating", u""},
      {1, 150, u"flood", u"05/03/2020 10:00:00:  150#{ec} #{^240}Locked: flood", u""},
      {2, 40, u"spam #{!0xFF00FF00}x", u"05/03/2020 10:00:00:  40#{ec} #{^240}Restricted: spam x",
       u"fee included"},
      {3, 1, u"r", u"05/03/2020 10:00:00:  1#{ec} #{^240}$hierarchy.msg.lockkind3", u"fee included"},
  };
  for (const Case& c : cases) {
    const auto lock = Lock(c.kind, c.cost, c.reason);
    EXPECT_EQ(LockRowText(u"05/03/2020 10:00:00", *lock), c.row) << c.kind;
    EXPECT_EQ(LockFeeText(*lock), c.fee) << c.kind;
  }
  EXPECT_EQ(MoneyText(1500), u"1500#{ec}");
  // A balance equal to the cost is enough.
  EXPECT_TRUE(CanAffordUnlock(150, 150));
  EXPECT_FALSE(CanAffordUnlock(100, 150));
}

TEST_F(MainMenuRules, BanTimeLeftInHoursAndMinutesNeverNegative) {
  const int64_t now = 132'000'000'000'000'000;
  const int64_t minute = 600'000'000;
  struct Case {
    const char* what;
    int16_t kind;
    int64_t until;
    std::optional<BanTimeLeft> left;
  };
  // Parts of a minute are cut off, so one tick less than a minute shows as 0 h 0 min, and a lock
  // already over gives zero too. 999 days still fit as 999 * 24 = 23976 hours, but 1000 days count
  // as no time limit, and so does a kind that is not timed.
  const Case cases[] = {
      {"90 minutes", 1, now + 90 * minute, BanTimeLeft{1, 30}},
      {"59 seconds", 1, now + minute - 1, BanTimeLeft{0, 0}},
      {"ended", 1, now - 5 * minute, BanTimeLeft{0, 0}},
      {"999 days", 1, now + 999LL * 24 * 60 * minute, BanTimeLeft{23976, 0}},
      {"1000 days", 1, now + 1000LL * 24 * 60 * minute, std::nullopt},
      {"not timed", 2, now + 90 * minute, std::nullopt},
      {"far past the range", 1, INT64_MAX, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BanTimeLeftFor(*Lock(c.kind, 1, u"", c.until), now), c.left) << c.what;
  EXPECT_EQ(BanDurationText({1, 30}), u"Banned for 1 h 30 min");
}

TEST_F(MainMenuRules, DeletePopupByLevel) {
  struct Case {
    int32_t level;
    DeletePopupSpec spec;
    std::u16string text;
  };
  // The delay is 24 hours per level: 3 gives 72 and 5 gives 120. Level 9 would give 216 but is
  // held at 168, which is seven days. It also asks for a code, added as a red paragraph.
  const Case cases[] = {
      {3, {1, false, 72}, u"Delete the player? It goes in 72 hours."},
      {5, {1, false, 120}, u"Delete the player? It goes in 120 hours."},
      {9, {3, true, 168}, u"Delete the player? It goes in 168 hours.\n\n#{!0xFFFF0000}Type the code."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeletePopupFor(c.level), c.spec) << c.level;
    EXPECT_EQ(DeletePopupText(DeletePopupFor(c.level)), c.text) << c.level;
  }
  // The code must be longer than 32 characters.
  EXPECT_FALSE(IsDeleteCodeLongEnough(32));
  EXPECT_TRUE(IsDeleteCodeLongEnough(33));
  // Letters, digits, the hyphen and the underscore are kept; the blank, the punctuation and the
  // accented letter are dropped. The 33-character code below passes unchanged.
  EXPECT_EQ(DeleteCodeOf(u"ab-CD_9 x!\u00e9y@.z"), "ab-CD_9xyz");
  EXPECT_EQ(DeleteCodeOf(u"0123456789abcdef0123456789ABCDEF-"), "0123456789abcdef0123456789ABCDEF-");
}

TEST_F(MainMenuRules, ExitReasonTexts) {
  // Reasons without a text of their own share one fixed English sentence, which is not looked up
  // as a key.
  const std::pair<int32_t, std::u16string> cases[] = {
      {1, u"Another copy signed in."}, {3, u"The server restarted."}, {4, u"The account is locked."},
      {2, u"Connection terminated"},   {6, u"Connection terminated"},
  };
  for (const auto& [reason, text] : cases) EXPECT_EQ(ExitReasonText(reason), text) << reason;
}

}  // namespace
}  // namespace qlx::test::main_menu_rules_test
