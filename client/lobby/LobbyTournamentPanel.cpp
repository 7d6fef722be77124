#include "client/lobby/LobbyTournamentPanel.h"

namespace qlx {

void LobbyTournamentPanel::UpdateTournamentPanel() {}

}  // namespace qlx
