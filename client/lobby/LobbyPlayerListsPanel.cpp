#include "client/lobby/LobbyPlayerListsPanel.h"

namespace qlx {

void LobbyPlayerListsPanel::BuildPlayerList(int32_t) {}

void LobbyPlayerListsPanel::SelectPlayerList(int32_t) {}

void LobbyPlayerListsPanel::UpdatePlayerListTabs() {}

}  // namespace qlx
