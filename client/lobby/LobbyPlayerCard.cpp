#include "client/lobby/LobbyPlayerCard.h"

#include "engine/gui/component/GUIComponent.h"

namespace qlx {

void LobbyPlayerCard::UpdatePlayerCard() {}

void LobbyPlayerCard::MakeExpirienceGauge(GUIComponent&) {}

}  // namespace qlx
