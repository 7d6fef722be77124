#include "client/lobby/LobbyLocationPanel.h"

#include "engine/gui/component/GUIComponent.h"

namespace qlx {

void LobbyLocationPanel::OpenGlobalMap(GUIComponent&, float, float) {}

void LobbyLocationPanel::ReleaseGlobalMap() {}

void LobbyLocationPanel::MoveGlobalMapTo(int16_t) {}

}  // namespace qlx
