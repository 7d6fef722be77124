#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;

// A modal message box loaded from the layout of its kind: a message, a yes and a no button and, in the
// input layout, an edit box. A button closes it; once its closing animation has ended the stack pops it
// and calls that button's callback with the popup, so the callback can read the result.
class PopupScreen : public GUIScreen {
 public:
  static constexpr int32_t kKindNone = 0;
  static constexpr int32_t kKindConfirm = 1;
  static constexpr int32_t kKindInfo = 2;
  static constexpr int32_t kKindInput = 3;

  // Loads the kind's layout; only a loaded layout makes the popup modal, wires the buttons and pauses.
  explicit PopupScreen(int32_t kind);
  ~PopupScreen() override;

  bool IsPopup() const override { return true; }

  // Caption font slot, shadow (type, opaque black) and text of "messagetext". The text is shown as given
  // (it may carry server texts and names): callers localise language keys first. A text taller than the
  // message's caption box loses its last lines and ends in "…" where it is cut.
  void SetMessage(const std::u16string& text, int32_t font, int32_t shadowType);
  void SetYesCaption(const std::u16string& text);
  // An empty caption hides the no button and centres the yes button horizontally.
  void SetNoCaption(const std::u16string& text);
  // Fills the edit box, shows it and gives it the keyboard focus.
  void SetEditText(const std::u16string& text);
  void SetYesCallback(ClosedCallback callback) { yesCallback_ = callback; }
  void SetNoCallback(ClosedCallback callback) { noCallback_ = callback; }

  // The click handlers of the buttons; the popup is the sender's screen.
  static void OnYes(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnNo(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  // The edit box's whole text with markup, taken by yes; empty otherwise.
  const std::u16string& GetResult() const { return result_; }
  const std::u16string& GetYesCaption() const { return yesCaption_; }
  const std::u16string& GetNoCaption() const { return noCaption_; }
  ClosedCallback GetYesCallback() const { return yesCallback_; }
  ClosedCallback GetNoCallback() const { return noCallback_; }
  const IntrusivePtr<GUIEditBox>& GetEditBox() const { return editBox_; }
  const IntrusivePtr<GUIComponent>& GetMessageText() const { return messageText_; }
  const IntrusivePtr<GUIComponent>& GetYesButton() const { return yesButton_; }
  const IntrusivePtr<GUIComponent>& GetNoButton() const { return noButton_; }
  // Whether this popup holds the game timer paused.
  bool HoldsPause() const { return pausing_; }

  // Free for the caller (which entry a popup asks about).
  int32_t tag = 0;

 private:
  static PopupScreen* PopupOf(const IntrusivePtr<GUIComponent>& sender);

  ClosedCallback yesCallback_ = nullptr;
  ClosedCallback noCallback_ = nullptr;
  std::u16string result_;
  IntrusivePtr<GUIEditBox> editBox_;
  IntrusivePtr<GUIComponent> messageText_;
  IntrusivePtr<GUIComponent> yesButton_;
  IntrusivePtr<GUIComponent> noButton_;
  std::u16string yesCaption_;
  std::u16string noCaption_;
  bool pausing_ = false;
};

}  // namespace qlx
