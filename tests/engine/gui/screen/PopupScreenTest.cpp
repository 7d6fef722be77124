/*
 * Checks the popup screen from loading its layout to reporting its answer. Setters change the
 * message, the captions and the edit text, and a click on yes or no stores the result and starts
 * the closing. The callback follows once the closing delay is over and the popup has left the
 * screen stack. Callbacks write to a shared log, which the tests read after letting the scripted
 * clock advance. Some tests create a popup without pushing it, which is enough for its layout, its
 * setters and its pause.
 */
#include "engine/gui/screen/PopupScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Vector3f.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupLayoutPaths.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::popup_screen_test {
namespace {

// What the closing callbacks saw: which one, the popup's result and whether it was still stacked.
struct Closed {
  std::string which;
  std::u16string result;
  bool stacked = false;
  int64_t ms = 0;
};
// The callbacks are free functions without access to the fixture, so they share this static log.
// It outlives each test and has to be cleared between them.
std::vector<Closed>& ClosedLog() {
  static std::vector<Closed> log;
  return log;
}
// Records the state at the moment of the call, since the result and the stack may look different
// once the test gets to check them. If the screen is no popup, the assertion returns early and
// nothing is logged.
void RecordClose(const char* which, const IntrusivePtr<GUIScreen>& screen) {
  const auto* popup = dynamic_cast<const PopupScreen*>(screen.get());
  ASSERT_NE(popup, nullptr);
  const auto& list = GUIManager::Instance().GetScreenList();
  bool stacked = false;
  for (const auto& s : list) stacked = stacked || s.get() == popup;
  ClosedLog().push_back({which, popup->GetResult(), stacked,
                         static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime())});
}
void OnYesClosed(const IntrusivePtr<GUIScreen>& screen) { RecordClose("yes", screen); }
void OnNoClosed(const IntrusivePtr<GUIScreen>& screen) { RecordClose("no", screen); }

class PopupScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    ClosedLog().clear();
  }
  void TearDown() override {
    ClosedLog().clear();
    PopupFixture::TearDown();
  }

  // Both callbacks are set before the push, so either button can be used as soon as this returns.
  // The caller's reference keeps the popup readable after it has left the stack.
  IntrusivePtr<PopupScreen> Pushed(int32_t kind) {
    auto popup = MakeIntrusive<PopupScreen>(kind);
    popup->SetYesCallback(&OnYesClosed);
    popup->SetNoCallback(&OnNoClosed);
    GUIManager::Instance().PushScreen(popup, 0, true);
    script->Idle();
    return popup;
  }
};

using GuiPopup = PopupScreenTest;

TEST_F(GuiPopup, OnlyALoadedLayoutMakesAModalPopupWithButtons) {
  struct Case {
    int32_t kind;
    bool loaded;
    int32_t mode;
    bool buttons;
    bool editBox;
  };
  const Case cases[] = {
      {0, false, 0, false, false},
      {1, true, 2, true, false},
      {2, true, 2, true, false},
      {3, true, 2, true, true},
  };
  for (const Case& c : cases) {
    // The popup is released at the end of each round, so the pause checked below belongs to the
    // current kind and not to an earlier one.
    auto popup = MakeIntrusive<PopupScreen>(c.kind);
    EXPECT_EQ(popup->IsLoaded(), c.loaded) << c.kind;
    EXPECT_EQ(popup->GetInputMode(), c.mode) << c.kind;
    EXPECT_EQ(popup->HoldsPause(), c.loaded) << c.kind;
    EXPECT_EQ(GameTimerPaused(), c.loaded) << c.kind;
    EXPECT_EQ(popup->GetEditBox() != nullptr, c.editBox) << c.kind;
    // This must be an assertion that stops the test, because the buttons are dereferenced just
    // below.
    ASSERT_EQ(popup->GetYesButton() != nullptr, c.buttons) << c.kind;
    ASSERT_EQ(popup->GetNoButton() != nullptr, c.buttons) << c.kind;
    if (c.buttons) {
      EXPECT_EQ(popup->GetYesButton()->GetHandler(kEventClick), &PopupScreen::OnYes) << c.kind;
      EXPECT_EQ(popup->GetNoButton()->GetHandler(kEventClick), &PopupScreen::OnNo) << c.kind;
    }
    EXPECT_EQ(popup->tag, 0) << c.kind;
  }
  // No layout lacks a name the popup looks up.
  EXPECT_EQ(WarningsWith("component not found"), 0);
  EXPECT_EQ(WarningsWith("GUIBaseObject not found"), 0);
}

TEST_F(GuiPopup, SetMessageSetsFontShadowAndCaption) {
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
  popup->SetMessage(u"Leave the battle?", 1, 2);
  const IntrusivePtr<GUIComponent> message = popup->GetMessageText();
  ASSERT_TRUE(message);
  // The component was fetched once and is checked again after the second call, so the setter has
  // to update it in place and not replace it.
  EXPECT_EQ(message->GetCaption(), u"Leave the battle?");
  EXPECT_EQ(message->GetCaptionStyle().fontSlot, 1);
  EXPECT_EQ(message->GetCaptionStyle().shadowType, 2);
  // Shadow type 2 has to come with opaque black as its colour.
  EXPECT_EQ(message->GetCaptionStyle().shadowColor, 0xFF000000u);
  popup->SetMessage(u"Really?", 0, 0);
  EXPECT_EQ(message->GetCaption(), u"Really?");
  EXPECT_EQ(message->GetCaptionStyle().fontSlot, 0);
  EXPECT_EQ(message->GetCaptionStyle().shadowType, 0);
}

// The info layout's message box is 100 px high: five lines of 17 px of the test font, not six.
TEST_F(GuiPopup, AMessageTallerThanItsBoxEndsInAnEllipsisWhereItIsCut) {
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindInfo);
  popup->SetMessage(u"Banned\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\n", 0, 0);
  const IntrusivePtr<GUIComponent> message = popup->GetMessageText();
  ASSERT_TRUE(message);
  // Five lines take 85 px and a sixth would need 102. The ellipsis joins the last line kept, since
  // a line of its own would not fit either.
  EXPECT_EQ(message->GetCaption(), u"Banned\nline 2\nline 3\nline 4\nline 5\u2026");
  // Five lines fit as they are.
  popup->SetMessage(u"Banned\nline 2\nline 3\nline 4\nline 5", 0, 0);
  EXPECT_EQ(message->GetCaption(), u"Banned\nline 2\nline 3\nline 4\nline 5");
}

TEST_F(GuiPopup, AnEmptyNoCaptionHidesNoAndCentresYes) {
  struct Case {
    int32_t kind;
    float yesX;  // before
  };
  // The confirmation starts with yes at x -80 and has to move it to 0. In the info popup yes is
  // already centred and must stay there.
  const Case cases[] = {{PopupScreen::kKindConfirm, -80.0f}, {PopupScreen::kKindInfo, 0.0f}};
  for (const Case& c : cases) {
    auto popup = MakeIntrusive<PopupScreen>(c.kind);
    const IntrusivePtr<GUIComponent> yes = popup->GetYesButton();
    const IntrusivePtr<GUIComponent> no = popup->GetNoButton();
    EXPECT_EQ(yes->GetPosition(), Vector3f(c.yesX, 70.0f, -1.0f)) << c.kind;
    popup->SetYesCaption(u"Sure");
    EXPECT_EQ(yes->GetCaption(), u"Sure");
    EXPECT_EQ(popup->GetYesCaption(), u"Sure");
    popup->SetNoCaption(u"");
    EXPECT_FALSE(no->IsVisible()) << c.kind;
    EXPECT_EQ(yes->GetPosition(), Vector3f(0.0f, 70.0f, -1.0f)) << c.kind;
    // A later caption is set, but the button stays hidden.
    popup->SetNoCaption(u"Never");
    EXPECT_EQ(no->GetCaption(), u"Never") << c.kind;
    EXPECT_EQ(popup->GetNoCaption(), u"Never") << c.kind;
    EXPECT_FALSE(no->IsVisible()) << c.kind;
    // Yes does not go back to -80 either, so an empty caption decides the arrangement for the rest
    // of the popup's life.
    EXPECT_EQ(yes->GetPosition(), Vector3f(0.0f, 70.0f, -1.0f)) << c.kind;
  }
}

TEST_F(GuiPopup, YesTakesTheVisibleEditBoxTextWithMarkupAndNoEmptiesIt) {
  struct Case {
    const char* what;
    int32_t kind;
    bool hideBox;
    bool yes;
    std::u16string result;
  };
  const Case cases[] = {
      {"input, yes", PopupScreen::kKindInput, false, true, u"#[c7]Blue#[c0] team"},
      {"input with the box hidden, yes", PopupScreen::kKindInput, true, true, u""},
      {"confirmation, yes", PopupScreen::kKindConfirm, false, true, u""},
      {"input, no", PopupScreen::kKindInput, false, false, u""},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the size check below counts the callbacks of this click only.
    ClosedLog().clear();
    IntrusivePtr<PopupScreen> popup = Pushed(c.kind);
    if (popup->GetEditBox()) {
      popup->SetEditText(u"#[c7]Blue#[c0] team");
      // Hiding the box after filling it shows that yes looks at visibility: the text is still
      // there, but the result must be empty.
      if (c.hideBox) popup->GetEditBox()->GetRoot()->SetVisible(false);
    }
    const IntrusivePtr<GUIComponent> button = c.yes ? popup->GetYesButton() : popup->GetNoButton();
    const Vector3f at = button->GetWorldPosition();
    // A real click at the button's place tests the whole route through hit testing and the
    // handler, unlike a direct call of the handler.
    Click(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    // Twenty idle steps of 16 ms make 320 ms, well beyond the 200 ms that closing takes.
    script->Idle(20);
    ASSERT_EQ(ClosedLog().size(), 1u) << c.what;
    EXPECT_EQ(ClosedLog()[0].which, c.yes ? "yes" : "no") << c.what;
    EXPECT_EQ(ClosedLog()[0].result, c.result) << c.what;
    EXPECT_EQ(popup->GetResult(), c.result) << c.what;
    // Leaves an empty stack, so the next popup does not open above a remaining screen.
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GuiPopup, TheCallbackRunsWithThePopupAfterTheClosingAnimation) {
  IntrusivePtr<PopupScreen> popup = Pushed(PopupScreen::kKindInput);
  popup->SetEditText(u"Anna");
  const int64_t closedAt = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  // Calling the handler directly starts the closing at the time just noted, with no frames spent
  // on a mouse click. The result must be there at once, before the closing ends.
  PopupScreen::OnYes(popup->GetYesButton(), 0, 0);
  EXPECT_EQ(popup->GetResult(), u"Anna");
  script->Idle(12);  // 192 ms
  EXPECT_TRUE(ClosedLog().empty());
  EXPECT_TRUE(GUIManager::Instance().IsTopScreen(popup.get()));
  // Two more steps bring the total from 192 to 224 ms, which crosses the 200 ms limit.
  script->Idle(2);
  ASSERT_EQ(ClosedLog().size(), 1u);
  EXPECT_EQ(ClosedLog()[0].which, "yes");
  EXPECT_EQ(ClosedLog()[0].result, u"Anna");
  // The popup must be off the stack before its callback runs, so a callback can push another
  // screen without finding the old one there.
  EXPECT_FALSE(ClosedLog()[0].stacked);
  EXPECT_GE(ClosedLog()[0].ms - closedAt, 200);
  // Further steps must not call the callback a second time.
  script->Idle(5);
  EXPECT_EQ(ClosedLog().size(), 1u);
}

TEST_F(GuiPopup, ALayoutWithoutNamesWarnsOncePerNameAndItsSettersOnlyStore) {
  // The path has to be set before the popup is made, because the constructor loads the layout.
  PopupLayoutPaths::Set(PopupScreen::kKindInfo, "/-gui/test/popup_bare.xml");
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindInfo);
  ASSERT_TRUE(popup->IsLoaded());
  EXPECT_EQ(WarningsWith("component not found: messagetext"), 1);
  EXPECT_EQ(WarningsWith("component not found: nobutton"), 1);
  EXPECT_EQ(WarningsWith("component not found: yesbutton"), 0);
  EXPECT_FALSE(popup->GetMessageText());
  EXPECT_FALSE(popup->GetNoButton());
  // None of these setters has its component in this layout. They must neither fail nor warn again,
  // so the total below stays at the two warnings from loading.
  popup->SetMessage(u"text", 1, 0);
  popup->SetNoCaption(u"");
  popup->SetNoCaption(u"No way");
  popup->SetEditText(u"ignored");
  EXPECT_EQ(popup->GetNoCaption(), u"No way");
  // The empty no caption still centres yes, although there is no button to hide.
  EXPECT_EQ(popup->GetYesButton()->GetPosition(), Vector3f(0.0f, 70.0f, -1.0f));
  EXPECT_EQ(WarningsWith("component not found"), 2);
}

TEST_F(GuiPopup, SetEditTextFillsShowsAndFocusesTheBox) {
  IntrusivePtr<PopupScreen> popup = Pushed(PopupScreen::kKindInput);
  const IntrusivePtr<GUIEditBox> box = popup->GetEditBox();
  ASSERT_TRUE(box);
  ASSERT_TRUE(box->GetRoot());
  // The box is hidden and loses its focus first, so that showing and focusing it can only be the
  // work of the setter.
  box->GetRoot()->SetVisible(false);
  popup->SetEditFocus(nullptr);
  ASSERT_FALSE(popup->FindFocusedEditBox());
  popup->SetEditText(u"Squad one");
  EXPECT_EQ(box->GetText(false, false), u"Squad one");
  EXPECT_TRUE(box->GetRoot()->IsVisible());
  EXPECT_EQ(popup->FindFocusedEditBox().get(), box.get());
}

}  // namespace
}  // namespace qlx::test::popup_screen_test
