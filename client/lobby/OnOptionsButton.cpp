#include "client/lobby/OnOptionsButton.h"

#include "client/lobby/OptionsScreen.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"

namespace qlx {

void OnOptionsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  // A second click before the first screen took the input opens no second screen.
  GUIManager& manager = GUIManager::Instance();
  if (manager.FindScreen(OptionsScreen::kName)) return;
  manager.PushScreen(MakeIntrusive<OptionsScreen>(), 0, true);
}

}  // namespace qlx
