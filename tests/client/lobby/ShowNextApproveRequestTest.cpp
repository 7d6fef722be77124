/*
 * Queues player requests, calls ShowNextApproveRequest by hand and checks what follows: a dialog
 * on the screen stack, an answer sent without one, or a request left waiting. The newest request
 * is taken first, so tests that queue two expect the higher id before the lower. Answers are
 * compared as hex text of eight bytes, the request id and then the answer, both low byte first.
 * The client, the screen manager, the queue and the settings are singletons, so a test that goes
 * through several situations has to clear up between them.
 */
#include "client/lobby/ShowNextApproveRequest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/lobby/ApproveScreen.h"
#include "client/lobby/PlayerRequestQueue.h"
#include "client/net/GameClient.h"
#include "client/settings/UserConfig.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/Screen.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/client/lobby/ApproveFixture.h"

namespace qlx::test::show_next_approve_request_test {
namespace {

// A plain engine screen (not interactive), as a screen transition is.
class PlainScreen : public Screen {};

class ShowNextApproveRequestTest : public ApproveFixture {
 protected:
  // The lobby alone on the stack: a screen of its name.
  IntrusivePtr<TestScreen> PushLobby() {
    IntrusivePtr<TestScreen> lobby = Push(kStack);
    lobby->SetName("LocationScreen");
    script->Idle();
    return lobby;
  }
  // Builds a one-entry player list and installs it as list 2, the one the ignore option is checked
  // against.
  static void Ignore(const std::string& nick) {
    auto list = MakeIntrusive<PlayerTagSortedBlock>();
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = nick;
    EXPECT_TRUE(list->Insert(tag));
    Client().UpdatePlayerList(2, list);
  }
  // Returns a reference, so a test switches the option by plain assignment.
  static bool& IgnoreRequests() { return UserConfig::Instance().GetSettings().ignoreFlags[5]; }
};

TEST_F(ShowNextApproveRequestTest, EachGateHoldsTheRequestBack) {
  const struct {
    const char* name;
    std::function<void()> arrange;
    uint32_t kind;
  } cases[] = {
      {"paused", [] { Client().SetPaused(true); }, 0},
      {"busy", [] { Client().CloseActivities(5000); }, 0},
      {"dialog open",
       [] { GUIManager::Instance().PushScreen(MakeIntrusive<ApproveScreen>(Request(99, 0)), 0, true); }, 0},
      {"transition on top", [] { GUIManager::Instance().PushScreen(MakeIntrusive<PlainScreen>(), 0, true); },
       0},
      {"trade over another screen", [this] { Push(kModal); }, 2},
  };
  // The fixture is set up once for the whole test, not per row, so the end of the loop body undoes
  // whatever the row arranged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PushLobby();
    Queued(1, c.kind);
    c.arrange();
    EXPECT_FALSE(ShowNextApproveRequest());
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(recorder->answers.empty());
    // The "dialog open" row puts up its own dialog for request 99, so finding that one is fine; a
    // dialog for request 1 would mean the gate let it through.
    const IntrusivePtr<ApproveScreen> open = OpenDialog();
    EXPECT_TRUE(!open || open->GetRequest()->id == 99) << "no dialog for the held request";
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    Client().SetPaused(false);
    PlayerRequestQueue::ResetForTest();
    // Steps past the 5000 that the "busy" row passes to CloseActivities, or the next row would
    // still be held back by it.
    AdvanceTime(6000);
    recorder->answers.clear();
  }
  EXPECT_FALSE(ShowNextApproveRequest()) << "an empty queue";
}

TEST_F(ShowNextApproveRequestTest, ATradeWaitsForTheLobbyAloneOtherRequestsShowOverAnyScreen) {
  PushLobby();
  Push(kModal);
  Queued(1, 2);
  // The trade stays queued because another screen lies over the lobby; the kind 0 request added
  // next is shown over that same screen.
  EXPECT_FALSE(ShowNextApproveRequest());
  Queued(2, 0);
  ASSERT_TRUE(ShowNextApproveRequest());
  ASSERT_TRUE(OpenDialog());
  EXPECT_EQ(OpenDialog()->GetRequest()->id, 2);
}

TEST_F(ShowNextApproveRequestTest, AnIgnoredPlayerIsDeclinedWithoutADialogWhenTheOptionIsOn) {
  PushLobby();
  Ignore("Dave4");
  IgnoreRequests() = false;
  Queued(7, 0, "Dave4");
  EXPECT_TRUE(ShowNextApproveRequest());
  ASSERT_TRUE(OpenDialog()) << "shown like any other with the option off";
  OpenDialog()->AnswerAndClose(1);
  // An open dialog holds back the next request, so the second half can start once this one has
  // left the stack.
  ASSERT_TRUE(RunUntilDialogGone());
  recorder->answers.clear();

  IgnoreRequests() = true;
  Queued(8, 0, "Dave4");
  EXPECT_TRUE(ShowNextApproveRequest());
  EXPECT_FALSE(OpenDialog());
  // Request 8 is answered with 1, the same value the test passed to AnswerAndClose for request 7.
  EXPECT_EQ(recorder->answers, (std::vector<std::string>{"08 00 00 00 01 00 00 00"}));
  EXPECT_TRUE(ListedIds().empty());
}

TEST_F(ShowNextApproveRequestTest, AnUnknownKindIsCancelledWithAWarning) {
  PushLobby();
  log->lines.clear();
  Queued(9, 7);
  // The largest 32-bit value checks that the warning prints the kind unsigned; as a signed number
  // it would read -1.
  Queued(10, 4294967295u);
  // True means a request was taken off the queue and dealt with, not that a dialog opened.
  EXPECT_TRUE(ShowNextApproveRequest());
  EXPECT_TRUE(ShowNextApproveRequest());
  EXPECT_FALSE(OpenDialog());
  // Request 10 (0A) was queued last and is answered first; the zero after each id is the cancel
  // answer.
  EXPECT_EQ(recorder->answers,
            (std::vector<std::string>{"0A 00 00 00 00 00 00 00", "09 00 00 00 00 00 00 00"}));
  EXPECT_EQ(WarningsWith("unknown kind 4294967295"), 1);
  EXPECT_EQ(WarningsWith("unknown kind 7"), 1);
}

TEST_F(ShowNextApproveRequestTest, TheNextDialogOpensInTheFirstFrameAfterThePreviousLeft) {
  PushLobby();
  Queued(1, 0);
  Queued(2, 0);
  // The chat's frame step asks for the next dialog each frame.
  const auto frame = [this] {
    script->Idle();
    ShowNextApproveRequest();
  };
  frame();
  ASSERT_TRUE(OpenDialog());
  EXPECT_EQ(OpenDialog()->GetRequest()->id, 2);
  OpenDialog()->AnswerAndClose(2);
  int32_t frames = 0;
  // The limit of 200 frames ends the loop if the dialog never leaves.
  while (GUIManager::Instance().FindScreen(ApproveScreen::kName) && frames < 200) {
    // Still closing: no second dialog.
    EXPECT_FALSE(ShowNextApproveRequest());
    script->Idle();
    ++frames;
  }
  // No Idle comes between the dialog leaving and this call, so the next request must open within
  // that same frame.
  ShowNextApproveRequest();
  ASSERT_TRUE(OpenDialog());
  EXPECT_EQ(OpenDialog()->GetRequest()->id, 1);
}

TEST_F(ShowNextApproveRequestTest, CancelShownTradeRequestAnswersOnlyAShownTrade) {
  PushLobby();
  EXPECT_FALSE(CancelShownTradeRequest());
  Queued(3, 0);
  ASSERT_TRUE(ShowNextApproveRequest());
  EXPECT_FALSE(CancelShownTradeRequest()) << "not a trade";
  OpenDialog()->AnswerAndClose(1);
  ASSERT_TRUE(RunUntilDialogGone());
  recorder->answers.clear();

  Queued(4, 2);
  ASSERT_TRUE(ShowNextApproveRequest());
  EXPECT_TRUE(CancelShownTradeRequest());
  EXPECT_EQ(recorder->answers, (std::vector<std::string>{"04 00 00 00 00 00 00 00"}));
  // Cancelling empties the dialog's request at once, while the dialog itself is still on the stack
  // and needs more frames to close.
  EXPECT_FALSE(OpenDialog()->GetRequest());
  EXPECT_TRUE(RunUntilDialogGone());
}

}  // namespace
}  // namespace qlx::test::show_next_approve_request_test
