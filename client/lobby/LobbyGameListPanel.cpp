#include "client/lobby/LobbyGameListPanel.h"

namespace qlx {

void LobbyGameListPanel::UpdateGameList() {}

void LobbyGameListPanel::UpdateGameTypeIcons() {}

void LobbyGameListPanel::SelectGameType() {}

}  // namespace qlx
