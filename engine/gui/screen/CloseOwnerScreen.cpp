/*
 * Turns a button event into a close of the sender's screen; a sender without a screen is ignored.
 */
#include "engine/gui/screen/CloseOwnerScreen.h"

#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

void CloseOwnerScreen(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender) return;
  if (GUIScreen* screen = sender->GetScreen()) screen->Close(nullptr);
}

}  // namespace qlx
