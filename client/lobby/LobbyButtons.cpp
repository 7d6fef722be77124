#include "client/lobby/LobbyButtons.h"

namespace qlx {

void LobbyButtons::UpdateOnlineCount() {}

void LobbyButtons::UpdateTutorialButtons() {}

}  // namespace qlx
