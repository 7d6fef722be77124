/*
 * Builds an information popup, sets it up fully and then pushes it; yes and no share one callback,
 * so the caller is told whichever button was used.
 */
#include "engine/gui/screen/ShowInfoPopup.h"

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"

namespace qlx {

void ShowInfoPopup(const std::u16string& text, int32_t font, GUIScreen::ClosedCallback onClosed) {
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindInfo);
  popup->SetMessage(text, font, 0);
  popup->SetYesCallback(onClosed);
  popup->SetNoCallback(onClosed);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

}  // namespace qlx
