#include "client/battle/GameMenuScreen.h"

#include "engine/gui/component/GUIComponent.h"

namespace qlx {

GameMenuScreen::GameMenuScreen() { SetName("GameMenuScreen"); }

GameMenuScreen::~GameMenuScreen() = default;

void GameMenuScreen::OnExit(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

}  // namespace qlx
