/*
 * Turns a click on a tab button into a LocationScreen::SelectTab call, with the button's tag as
 * the tab index.
 */
#include "client/lobby/LobbyTabHandlers.h"

#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "engine/core/log/LogLine.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

void OnTabButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender) return;
  auto* screen = dynamic_cast<LocationScreen*>(sender->GetScreen());
  if (screen == nullptr) return;
  const int64_t tag = sender->GetTag();
  // The tag is tested as a 64-bit number before the cast, so a huge one cannot wrap into 0..8.
  if (tag < 0 || tag >= kLobbyTabCount) {
    LogLine(LogLevel::Warning) << "OnTabButton: tab " << tag << " of " << sender->GetName()
                               << " out of range";
    return;
  }
  screen->SelectTab(static_cast<int32_t>(tag));
}

}  // namespace qlx
