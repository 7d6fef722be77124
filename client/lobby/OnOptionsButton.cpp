#include "client/lobby/OnOptionsButton.h"

#include "client/lobby/OptionsScreen.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"

namespace qlx {

void OnOptionsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GUIManager::Instance().PushScreen(MakeIntrusive<OptionsScreen>(), 0, true);
}

}  // namespace qlx
