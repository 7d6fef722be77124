/*
 * Asks a yes/no question on behalf of a screen known by name. The popup subclass carries the name
 * and the caller's function, and its own yes callback looks the screen up after closing and passes
 * it on. No callback is set for no.
 */
#include "engine/gui/screen/ShowQuestionPopup.h"

#include <utility>

#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/PopupScreen.h"

namespace qlx {

namespace {

using YesCallback = void (*)(const IntrusivePtr<GUIScreen>& screen);

// Keeps the asking screen's name rather than the screen, so that a screen closed meanwhile is not
// kept alive or called.
class QuestionPopup : public PopupScreen {
 public:
  QuestionPopup(std::string screenName, YesCallback onYes)
      : PopupScreen(kKindConfirm), screenName_(std::move(screenName)), onYes_(onYes) {
    SetYesCallback(&AfterYes);
  }

 private:
  static void AfterYes(const IntrusivePtr<GUIScreen>& popup) {
    // The callback receives the base type, so the cast recovers the stored name and function.
    const auto* question = dynamic_cast<const QuestionPopup*>(popup.get());
    if (question == nullptr || question->onYes_ == nullptr) return;
    const IntrusivePtr<GUIScreen> screen =
        DynamicPointerCast<GUIScreen>(GUIManager::Instance().FindScreen(question->screenName_));
    // The lookup gives null when the name is gone or belongs to something other than a GUIScreen.
    if (screen) question->onYes_(screen);
  }

  std::string screenName_;
  YesCallback onYes_;
};

}  // namespace

void ShowQuestionPopup(const std::u16string& text, const std::string& screenName, YesCallback onYes) {
  auto popup = MakeIntrusive<QuestionPopup>(screenName, onYes);
  popup->SetMessage(text, 1, 0);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

}  // namespace qlx
