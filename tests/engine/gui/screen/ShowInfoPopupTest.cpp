/*
 * Checks that the call puts a loaded popup with the given text and font above the current screen,
 * and that the closing callback runs after the popup has left the stack. The callback is a plain
 * function, so it reports through a log shared by the cases, which the fixture clears around each
 * test. Buttons are pressed by calling the popup's static handlers with the button as sender;
 * idling afterwards lets the popup finish closing.
 */
#include "engine/gui/screen/ShowInfoPopup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::show_info_popup_test {
namespace {

// The popups the closing callback saw and whether each was still stacked then.
struct Closed {
  // Used for comparing addresses only; it does not keep the popup alive.
  const GUIScreen* popup = nullptr;
  bool stacked = false;
};
std::vector<Closed>& ClosedLog() {
  static std::vector<Closed> log;
  return log;
}
void RecordClosed(const IntrusivePtr<GUIScreen>& screen) {
  bool stacked = false;
  // Compares by address, so another screen with the same name would not count as a match.
  for (const auto& s : GUIManager::Instance().GetScreenList()) stacked = stacked || s.get() == screen.get();
  ClosedLog().push_back({screen.get(), stacked});
}

class ShowInfoPopupTest : public PopupFixture {
 protected:
  // The log is static and survives from test to test, so it is emptied again once the base fixture
  // is ready.
  void SetUp() override {
    PopupFixture::SetUp();
    ClosedLog().clear();
  }
  void TearDown() override {
    ClosedLog().clear();
    PopupFixture::TearDown();
  }

  // Gives null when the top screen is not a popup, so a wrong screen on top shows up as a failed
  // check.
  static IntrusivePtr<PopupScreen> Top() {
    return DynamicPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  }
};

using ShowInfoPopup = ShowInfoPopupTest;

TEST_F(ShowInfoPopup, AnInformationPopupOnTopWithTheFontAndNoShadow) {
  struct Case {
    const char* what;
    // True calls the function without a font, and then the font field is not used.
    bool defaultFont;
    int32_t font;
    int32_t expectedFont;
  };
  // Leaving the font out gives slot 1, while an explicit 0 has to stay 0 and not be taken for "not
  // given".
  const Case cases[] = {
      {"default font", true, 0, 1},
      {"font 0", false, 0, 0},
  };
  for (const Case& c : cases) {
    const IntrusivePtr<TestScreen> below = Push(kStack);
    if (c.defaultFont) {
      // The alias for the fixture hides the function's name in this namespace, so the call must be
      // qualified.
      qlx::ShowInfoPopup(u"Not enough money");
    } else {
      qlx::ShowInfoPopup(u"Not enough money", c.font);
    }
    const auto& list = GUIManager::Instance().GetScreenList();
    ASSERT_EQ(list.size(), 2u) << c.what;
    // The front of the list is the bottom of the stack: the popup went above the old screen and
    // did not replace it.
    EXPECT_EQ(list.front().get(), below.get()) << c.what;
    const IntrusivePtr<PopupScreen> popup = Top();
    ASSERT_TRUE(popup) << c.what;
    ASSERT_TRUE(popup->IsLoaded()) << c.what;
    EXPECT_EQ(popup->GetLayoutPath(), "/-gui/infoscreen.xml") << c.what;
    EXPECT_EQ(popup->GetInputMode(), 2) << c.what;
    EXPECT_EQ(popup->GetInterval(), 0u) << c.what;
    EXPECT_EQ(popup->GetMessageText()->GetCaption(), u"Not enough money") << c.what;
    EXPECT_EQ(popup->GetMessageText()->GetCaptionStyle().fontSlot, c.expectedFont) << c.what;
    EXPECT_EQ(popup->GetMessageText()->GetCaptionStyle().shadowType, 0) << c.what;
    EXPECT_EQ(popup->GetYesCallback(), nullptr) << c.what;
    EXPECT_EQ(popup->GetNoCallback(), nullptr) << c.what;
    // The next row expects exactly two screens, so nothing may stay behind.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(ShowInfoPopup, TheClosingCallbackRunsOnceThePopupLeftByEitherButton) {
  for (const bool yes : {true, false}) {
    ClosedLog().clear();
    qlx::ShowInfoPopup(u"Saved", 1, &RecordClosed);
    // Holding the popup keeps its address from being reused, so the comparison after it closed is
    // reliable.
    const IntrusivePtr<PopupScreen> popup = Top();
    script->Idle();
    if (yes) {
      PopupScreen::OnYes(popup->GetYesButton(), 0, 0);
    } else {
      PopupScreen::OnNo(popup->GetNoButton(), 0, 0);
    }
    // Pressing a button only starts the closing; the callback must not run inside the handler.
    EXPECT_TRUE(ClosedLog().empty()) << (yes ? "yes" : "no");
    // Enough frames for the popup to close and for a wrong second callback to show up in the
    // count.
    script->Idle(20);
    ASSERT_EQ(ClosedLog().size(), 1u) << (yes ? "yes" : "no");
    EXPECT_EQ(ClosedLog()[0].popup, popup.get()) << (yes ? "yes" : "no");
    EXPECT_FALSE(ClosedLog()[0].stacked) << (yes ? "yes" : "no");
    EXPECT_TRUE(GUIManager::Instance().GetScreenList().empty()) << (yes ? "yes" : "no");
  }
}

}  // namespace
}  // namespace qlx::test::show_info_popup_test
