/*
 * Creates the intro screen only when the action is performed, so the picture's display time starts
 * then and not when the action was built.
 */
#include "client/lobby/LoadScreenAction.h"

#include "client/lobby/IntroScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"

namespace qlx {

void LoadScreenAction::perform() {
  GUIManager::Instance().PushScreen(MakeIntrusive<IntroScreen>(index_), 0, true);
}

}  // namespace qlx
