#include "client/lobby/LobbyRandomGamePanel.h"

namespace qlx {

void LobbyRandomGamePanel::UpdateRandomGamePanel(bool) {}

}  // namespace qlx
