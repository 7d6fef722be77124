/*
 * These tests put a request in the approval queue, let ShowNextApproveRequest open its dialog over
 * a lobby screen, and check the texts, the bytes sent and the moment the dialog leaves. Show
 * prepares that scene, and the recorder from the fixture collects what goes out. Closing takes
 * frames, so a test runs the script until the dialog is gone before it opens another. The cases
 * cover the buttons, expiry, destruction, a missing layout and the clicks the window blocks.
 */
#include "client/lobby/ApproveScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/PlayerRequestQueue.h"
#include "client/lobby/ShowNextApproveRequest.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/InputBlockAreas.h"
#include "engine/gui/screen/PopupScreen.h"
#include "tests/client/lobby/ApproveFixture.h"

namespace qlx::test::approve_screen_test {
namespace {

class ApproveScreenTest : public ApproveFixture {
 protected:
  // The lobby (a screen of its name) and the dialog of a queued request over it.
  IntrusivePtr<ApproveScreen> Show(int32_t id, uint32_t kind, const std::string& nick = "Bravo2",
                                   int32_t lifetime = 60000, int16_t clan = 0) {
    // The first call builds the lobby and later calls reuse it, so a test can call Show in a loop
    // without stacking lobbies.
    if (!lobby) {
      lobby = Push(kStack);
      lobby->SetName("LocationScreen");
      script->Idle();
    }
    Queued(id, kind, nick, lifetime, clan);
    EXPECT_TRUE(ShowNextApproveRequest());
    script->Idle();
    // Null if no dialog is on the stack, which is why callers assert the result before they use
    // it.
    return OpenDialog();
  }
  static std::string CaptionOf(const IntrusivePtr<ApproveScreen>& dialog, const std::string& name) {
    return WideToUtf8(dialog->GetComponent(name)->GetCaption());
  }
  static void Press(const IntrusivePtr<GUIScreen>& screen, const std::string& button) {
    screen->GetComponent(button)->FireClick(true);
  }
  static IntrusivePtr<PopupScreen> TopPopup() {
    // Null if the top screen is not a popup.
    return IntrusivePtr<PopupScreen>(dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get()));
  }
  // Frames until an answer went out (at most frames of them).
  bool RunUntilAnswered(size_t count, int32_t frames = 200) {
    // The count is the total since the list was last cleared, not the number of new answers.
    for (int32_t i = 0; i < frames && recorder->answers.size() < count; ++i) script->Idle();
    return recorder->answers.size() >= count;
  }

  // Null until the first Show.
  IntrusivePtr<TestScreen> lobby;
};

TEST_F(ApproveScreenTest, EachKindShowsItsMessageAndCaptionIcon) {
  const struct {
    uint32_t kind;
    const char* message;
    const char* icon;
  } cases[] = {
      {0, "friend Bravo2", "#{friendplayer}"},
      {1, "clan Bravo2 #{clan45} Wolves", "#{clanplayer}"},
      {2, "trade Bravo2", "#{btn_change}"},
      {3, "leader Bravo2 #{clan45} Wolves", "#{clanleader}"},
      {4, "money Bravo2", "#{ec}"},
      {5, "alliance #{clan45} Wolves", ""},
      {6, "peace #{clan45} Wolves", ""},
  };
  int32_t id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each kind gets a fresh id, 101 to 107, and clan 45, which the fixture has made known; the
    // kinds whose text names no clan leave it out.
    const IntrusivePtr<ApproveScreen> dialog = Show(++id, c.kind, "Bravo2", 60000, 45);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(CaptionOf(dialog, "messagetext"), c.message);
    EXPECT_EQ(CaptionOf(dialog, "captiontext"), c.icon);
    // The dialog has to be gone before the next kind is shown, or OpenDialog could find the old
    // one.
    dialog->AnswerAndClose(0);
    ASSERT_TRUE(RunUntilDialogGone());
  }
  // Seven dialogs give seven plays, so the sound starts once for each dialog.
  EXPECT_EQ(played->played, std::vector<std::string>(7, "/sound/invite.ogg"));
}

TEST_F(ApproveScreenTest, AnotherPlayersMarkupAndAnUnknownClanShowNoLink) {
  const IntrusivePtr<ApproveScreen> dialog = Show(5, 1, "#{:www|x}", 60000, 99);
  ASSERT_TRUE(dialog);
  // Both placeholders of "clan %s %s" come out empty: the nick is markup and clan 99 is unknown.
  // What remains is the word and its two spaces.
  EXPECT_EQ(CaptionOf(dialog, "messagetext"), "clan  ");
}

TEST_F(ApproveScreenTest, YesNoAndCancelSendTheirTags) {
  const struct {
    const char* button;
    const char* sent;
  } cases[] = {{"yesbutton", "0B 00 00 00 02 00 00 00"},
               {"nobutton", "0B 00 00 00 01 00 00 00"},
               {"cancelbutton", "0B 00 00 00 00 00 00 00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    recorder->answers.clear();
    const IntrusivePtr<ApproveScreen> dialog = Show(11, 0);
    ASSERT_TRUE(dialog);
    Press(dialog, c.button);
    EXPECT_EQ(recorder->answers, std::vector<std::string>{c.sent});
    // The dialog lets go of its request at the press, while it is still closing. That keeps its
    // end from sending a cancel as a second answer.
    EXPECT_FALSE(dialog->GetRequest());
    EXPECT_TRUE(RunUntilDialogGone());
    EXPECT_EQ(recorder->answers.size(), 1u) << "the dialog's end answers nothing more";
  }
}

TEST_F(ApproveScreenTest, MoneyAcceptedAsksAgainAndSendsOnlyTheConfirmationsAnswer) {
  const struct {
    const char* button;
    const char* sent;
  } cases[] = {{"yesbutton", "0C 00 00 00 02 00 00 00"}, {"nobutton", "0C 00 00 00 01 00 00 00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    recorder->answers.clear();
    const IntrusivePtr<ApproveScreen> dialog = Show(12, 4);
    ASSERT_TRUE(dialog);
    Press(dialog, "yesbutton");
    const IntrusivePtr<PopupScreen> confirm = TopPopup();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(WideToUtf8(confirm->GetComponent("messagetext")->GetCaption()), "really Bravo2");
    // The dialog's own buttons are disabled while the confirmation is open, so the request can't
    // be answered from two places.
    for (const char* name : {"yesbutton", "nobutton", "cancelbutton"})
      EXPECT_FALSE(dialog->GetComponent(name)->IsEnabled()) << name;
    script->Idle(5);
    EXPECT_TRUE(recorder->answers.empty());
    // The request is still held here: the first yes opened the question but settled nothing.
    EXPECT_TRUE(dialog->GetRequest());
    Press(confirm, c.button);
    // The confirmation's answer may need some frames to reach the dialog, so the test waits for it
    // instead of checking right after the press.
    ASSERT_TRUE(RunUntilAnswered(1));
    EXPECT_EQ(recorder->answers, std::vector<std::string>{c.sent});
    EXPECT_TRUE(RunUntilDialogGone());
  }
}

TEST_F(ApproveScreenTest, ExpiryCancelsOnlyWhileTheRequestIsStillListed) {
  const IntrusivePtr<ApproveScreen> dialog = Show(13, 0, "Bravo2", 3000);
  ASSERT_TRUE(dialog);
  // 2000 of the lifetime of 3000 have passed here; the further 1100 below bring it to at least
  // 3100, past the end.
  AdvanceTime(2000);
  script->Idle();
  EXPECT_TRUE(recorder->answers.empty()) << "still valid";
  AdvanceTime(1100);
  script->Idle();
  EXPECT_EQ(recorder->answers, std::vector<std::string>{"0D 00 00 00 00 00 00 00"});
  EXPECT_TRUE(RunUntilDialogGone());

  // The sweep drops the next one first: the dialog closes without an answer.
  recorder->answers.clear();
  const IntrusivePtr<ApproveScreen> second = Show(14, 0, "Bravo2", 3000);
  ASSERT_TRUE(second);
  AdvanceTime(3100);
  // The sweep has to run before the next frame. If the dialog got a frame first, it would find the
  // expired request still listed and cancel it, as in the first half.
  EXPECT_TRUE(Queue().RemoveExpired());
  EXPECT_TRUE(RunUntilDialogGone());
  EXPECT_TRUE(recorder->answers.empty());
}

TEST_F(ApproveScreenTest, ADialogDestroyedUnansweredCancels) {
  // The test keeps no pointer to the dialog, so popping the screens can really destroy it; the
  // cancel then comes from its end, with id 15 as 0F.
  ASSERT_TRUE(Show(15, 0));
  GUIManager::Instance().PopAllScreens();
  script->Idle();
  EXPECT_EQ(recorder->answers, std::vector<std::string>{"0F 00 00 00 00 00 00 00"});
}

TEST_F(ApproveScreenTest, AMissingLayoutCancelsAtOnceAndShowsNothing) {
  log->lines.clear();
  const IntrusivePtr<PlayerRequest> request = Queued(16, 0);
  // The layout path does not exist. The constructor itself cancels request 16 (0x10) and takes it
  // off the queue, with no frame run in between.
  const auto dialog = MakeIntrusive<ApproveScreen>(request, "/-gui/test/nosuchscreen.xml");
  EXPECT_FALSE(dialog->IsLoaded());
  EXPECT_FALSE(dialog->GetRequest());
  EXPECT_EQ(recorder->answers, std::vector<std::string>{"10 00 00 00 00 00 00 00"});
  EXPECT_TRUE(ListedIds().empty());
}

TEST_F(ApproveScreenTest, TheDialogBlocksClicksOnItsWindowOnly) {
  ASSERT_TRUE(Show(17, 0));
  // The points bracket the window: x -320 and y -250 still fall inside, while x 330 and y 260 are
  // outside.
  EXPECT_FALSE(IsOutsideInputBlockAreas(*lobby, Vector2f(300.0f, 200.0f)));
  EXPECT_FALSE(IsOutsideInputBlockAreas(*lobby, Vector2f(-320.0f, -250.0f)));
  EXPECT_TRUE(IsOutsideInputBlockAreas(*lobby, Vector2f(330.0f, 0.0f)));
  EXPECT_TRUE(IsOutsideInputBlockAreas(*lobby, Vector2f(0.0f, 260.0f)));
  // A screen over the dialog takes clicks on the dialog's window.
  const IntrusivePtr<TestScreen> over = Push(kModal);
  script->Idle();
  EXPECT_TRUE(IsOutsideInputBlockAreas(*over, Vector2f(0.0f, 0.0f)));
  // With another screen on top, the dialog's area no longer counts for the lobby either, although
  // the dialog is still on the stack.
  EXPECT_TRUE(IsOutsideInputBlockAreas(*lobby, Vector2f(300.0f, 200.0f)));
  GUIManager::Instance().PopScreen(over);
  script->Idle(2);
  // The area is back once the covering screen has left.
  EXPECT_FALSE(IsOutsideInputBlockAreas(*lobby, Vector2f(300.0f, 200.0f)));
  OpenDialog()->AnswerAndClose(1);
  ASSERT_TRUE(RunUntilDialogGone());
  // One more frame after the dialog has gone, before the lobby is checked for a free area.
  script->Idle();
  EXPECT_TRUE(IsOutsideInputBlockAreas(*lobby, Vector2f(300.0f, 200.0f)));
}

}  // namespace
}  // namespace qlx::test::approve_screen_test
