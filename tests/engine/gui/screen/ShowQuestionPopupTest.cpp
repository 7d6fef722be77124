/*
 * Checks the yes/no popup: how it is set up, when its answer reaches the caller, and how the
 * manager recognises it among other screens. The caller passes the asking screen's name, and after
 * a yes the callback receives the screen found under that name, or does not run if it is gone. A
 * button press takes effect only after further frames, so the cases idle before they read YesLog.
 * That log is static and is cleared around each test.
 */
#include "engine/gui/screen/ShowQuestionPopup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::show_question_popup_test {
namespace {

// The screens the yes callback was given.
std::vector<const GUIScreen*>& YesLog() {
  static std::vector<const GUIScreen*> log;
  return log;
}
// Stores bare addresses, which stay meaningful because the case holds its own pointer to the
// asking screen.
void RecordYes(const IntrusivePtr<GUIScreen>& screen) { YesLog().push_back(screen.get()); }

class ShowQuestionPopupTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    YesLog().clear();
  }
  void TearDown() override {
    YesLog().clear();
    PopupFixture::TearDown();
  }

  // Null when something other than a popup is on top, hence the ASSERT_TRUE after its uses.
  static IntrusivePtr<PopupScreen> Top() {
    return DynamicPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  }
};

using ShowQuestionPopup = ShowQuestionPopupTest;

TEST_F(ShowQuestionPopup, AConfirmationPopupOnTopOfTheAskingScreen) {
  const IntrusivePtr<TestScreen> asking = Push(kStack);
  // Qualified because the fixture's alias hides the function here. The second argument is the name
  // under which the asking screen is looked up later.
  qlx::ShowQuestionPopup(u"Sell the rifle?", "stack", &RecordYes);
  const auto& list = GUIManager::Instance().GetScreenList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front().get(), asking.get());
  const IntrusivePtr<PopupScreen> popup = Top();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(popup->IsLoaded());
  EXPECT_EQ(popup->GetLayoutPath(), "/-gui/confirmscreen.xml");
  EXPECT_EQ(popup->GetInputMode(), 2);
  EXPECT_EQ(popup->GetInterval(), 0u);
  EXPECT_EQ(popup->GetMessageText()->GetCaption(), u"Sell the rifle?");
  EXPECT_TRUE(popup->GetNoButton()->IsVisible());
  // Opening the question must not count as an answer.
  EXPECT_TRUE(YesLog().empty());
}

TEST_F(ShowQuestionPopup, YesRunsWithTheScreenFoundAgainUnlessItClosedNoDoesNothing) {
  struct Case {
    const char* what;
    bool yes;
    bool closeAskingFirst;
    // Whether the yes callback is expected to run at all.
    bool runs;
  };
  // The callback needs both a yes and an asking screen that is still stacked; the last row has the
  // yes but not the screen.
  const Case cases[] = {
      {"yes", true, false, true},
      {"no", false, false, false},
      {"yes after the asking screen closed", true, true, false},
  };
  for (const Case& c : cases) {
    YesLog().clear();
    const IntrusivePtr<TestScreen> asking = Push(kStack);
    qlx::ShowQuestionPopup(u"Leave the game?", "stack", &RecordYes);
    const IntrusivePtr<PopupScreen> popup = Top();
    ASSERT_TRUE(popup) << c.what;
    script->Idle();
    // The local pointer still keeps the screen alive, so a callback that stays away shows that the
    // stack is searched, not that the object was destroyed.
    if (c.closeAskingFirst) GUIManager::Instance().PopScreen(asking);
    if (c.yes) {
      PopupScreen::OnYes(popup->GetYesButton(), 0, 0);
    } else {
      PopupScreen::OnNo(popup->GetNoButton(), 0, 0);
    }
    // The handler itself must not call back; the answer is delivered during the frames that
    // follow.
    EXPECT_TRUE(YesLog().empty()) << c.what;
    script->Idle(20);
    // Compared by address, so the callback must get the asking screen itself and get it exactly
    // once.
    const std::vector<const GUIScreen*> expected =
        c.runs ? std::vector<const GUIScreen*>{asking.get()} : std::vector<const GUIScreen*>{};
    EXPECT_EQ(YesLog(), expected) << c.what;
    // The popup leaves the stack whatever the answer was, even when no callback ran.
    EXPECT_EQ(GUIManager::Instance().FindScreen(popup->GetName()), nullptr) << c.what;
    // After yes or no the asking screen is still stacked, and the next row pushes another from the
    // same layout; a leftover would make the search by name ambiguous.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(ShowQuestionPopup, ThePopupIsFoundByWhatItIsNotByItsLayoutsName) {
  GUIManager& gui = GUIManager::Instance();
  // On an empty stack both queries simply answer no.
  EXPECT_FALSE(gui.FindTopPopup());
  EXPECT_FALSE(gui.IsPopupOnTop());
  Push(kStack);
  qlx::ShowQuestionPopup(u"Sell the rifle?", "stack", &RecordYes);
  const IntrusivePtr<PopupScreen> question = Top();
  ASSERT_TRUE(question);
  // The name comes from the layout, so a search for the class name finds nothing, and the popup
  // has to be told by its type.
  EXPECT_EQ(question->GetName(), "confirmscreen");
  EXPECT_FALSE(gui.FindScreen("PopupScreen"));
  EXPECT_EQ(gui.FindTopPopup(), question);
  EXPECT_TRUE(gui.IsPopupOnTop());
  // A screen over the popup: still open, no longer on top.
  const IntrusivePtr<TestScreen> above = Push(kStack);
  EXPECT_FALSE(above->IsPopup());
  // The two queries differ here: FindTopPopup looks past screens that are not popups, while
  // IsPopupOnTop judges the top one alone.
  EXPECT_EQ(gui.FindTopPopup(), question);
  EXPECT_FALSE(gui.IsPopupOnTop());
  gui.PopScreen(above);
  gui.PopScreen(question);
  // The first screen is still stacked, so this also covers a stack that has screens but no popup.
  EXPECT_FALSE(gui.FindTopPopup());
  EXPECT_FALSE(gui.IsPopupOnTop());
}

}  // namespace
}  // namespace qlx::test::show_question_popup_test
