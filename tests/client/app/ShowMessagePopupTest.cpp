/*
 * Checks what ShowMessagePopup puts on the screen stack, what it logs, and when it hands control
 * back to the loader. A recorder registered as the relaunch port stands in for the real return,
 * and the tests press buttons by calling the popup's static handlers. Closing takes effect only
 * while the script idles, so results are read after Idle(20), not straight after the press.
 */
#include "client/app/ShowMessagePopup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "client/app/LoaderRelaunchPort.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::show_message_popup_test {
namespace {

// Counts the returns to the loader and whether a popup was still stacked at each.
class RecordingRelaunch : public LoaderRelaunchPort {
 public:
  void ExitToLoader() override {
    ++calls;
    stackedAtCall = static_cast<int32_t>(GUIManager::Instance().GetScreenList().size());
  }
  int32_t calls = 0;
  // Starts at -1 so that "never called" differs from "called with an empty stack", which is 0.
  int32_t stackedAtCall = -1;
};

class ShowMessagePopupTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    relaunch = std::make_shared<RecordingRelaunch>();
    // The registry is reached statically, so every test registers its own recorder, also after one
    // that cleared it.
    LoaderRelaunchRegistry::Set(relaunch);
  }

  // The cast relies on the top screen being a popup, so call this only after ShowMessagePopup.
  static IntrusivePtr<PopupScreen> Top() {
    return StaticPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  }
  // Counts exact matches at level 2 instead of looking for one, so a message logged twice fails
  // the test too.
  int32_t WarningLinesEqual(const std::string& text) const {
    int32_t count = 0;
    for (const auto& line : log->lines) count += line.level == 2 && line.text == text ? 1 : 0;
    return count;
  }

  std::shared_ptr<RecordingRelaunch> relaunch;
};

using MessagePopup = ShowMessagePopupTest;

TEST_F(MessagePopup, AnInformationPopupWithTheTextLoggedWhenAsked) {
  ShowMessagePopup(u"Nickname taken", false, false);
  EXPECT_EQ(WarningLinesEqual("Nickname taken"), 0);
  ShowMessagePopup(u"Battle failed: Ünit", true, false);
  EXPECT_EQ(WarningLinesEqual("Battle failed: Ünit"), 1);
  // The second popup stacks on the first instead of replacing it, so Top() below is the "Battle
  // failed" one.
  ASSERT_EQ(GUIManager::Instance().GetScreenList().size(), 2u);
  const IntrusivePtr<PopupScreen> popup = Top();
  ASSERT_TRUE(popup->IsLoaded());
  EXPECT_EQ(popup->GetLayoutPath(), "/-gui/infoscreen.xml");
  EXPECT_EQ(popup->GetInputMode(), 2);
  EXPECT_EQ(popup->GetMessageText()->GetCaption(), u"Battle failed: Ünit");
  EXPECT_EQ(popup->GetMessageText()->GetCaptionStyle().fontSlot, 1);
  EXPECT_EQ(popup->GetMessageText()->GetCaptionStyle().shadowType, 0);
  // With no relaunch asked for, neither button has anything to run on closing.
  EXPECT_EQ(popup->GetYesCallback(), nullptr);
  EXPECT_EQ(popup->GetNoCallback(), nullptr);
}

TEST_F(MessagePopup, RelaunchRunsAfterThePopupClosedByEitherButtonAndOnlyWhenAsked) {
  struct Case {
    const char* what;
    bool relaunchOnClose;
    bool yes;
    int32_t calls;
  };
  const Case cases[] = {
      {"yes with relaunch", true, true, 1},
      {"no with relaunch", true, false, 1},
      {"yes without relaunch", false, true, 0},
      {"no without relaunch", false, false, 0},
  };
  for (const Case& c : cases) {
    // One recorder serves all four cases, so the count starts again for each.
    relaunch->calls = 0;
    ShowMessagePopup(u"Connection lost", false, c.relaunchOnClose);
    // Holding the pointer keeps the popup alive after it leaves the stack.
    const IntrusivePtr<PopupScreen> popup = Top();
    script->Idle();
    const IntrusivePtr<GUIComponent> button = c.yes ? popup->GetYesButton() : popup->GetNoButton();
    if (c.yes) {
      PopupScreen::OnYes(button, 0, 0);
    } else {
      PopupScreen::OnNo(button, 0, 0);
    }
    // Pressing the button must not relaunch by itself; the call may come only once the popup has
    // closed.
    EXPECT_EQ(relaunch->calls, 0) << c.what;
    script->Idle(20);
    EXPECT_EQ(relaunch->calls, c.calls) << c.what;
    // stackedAtCall is not reset between cases, so it means something only where this case made a
    // call.
    if (c.calls > 0) {
      EXPECT_EQ(relaunch->stackedAtCall, 0) << c.what;
    }
    // An empty stack also ensures that the next case's Top() finds its own popup.
    EXPECT_TRUE(GUIManager::Instance().GetScreenList().empty()) << c.what;
  }
}

TEST_F(MessagePopup, WithoutARegisteredRelaunchTheReturnIsOnlyLogged) {
  // With nothing registered, asking for a relaunch still closes normally and ends in one warning
  // instead of a call to the recorder.
  LoaderRelaunchRegistry::Set(nullptr);
  ShowMessagePopup(u"Fatal", false, true);
  script->Idle();
  PopupScreen::OnYes(Top()->GetYesButton(), 0, 0);
  script->Idle(20);
  EXPECT_EQ(WarningLinesEqual("LoggingLoaderRelaunch::ExitToLoader: no game client to return to the loader"),
            1);
}

}  // namespace
}  // namespace qlx::test::show_message_popup_test
