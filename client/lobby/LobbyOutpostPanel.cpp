#include "client/lobby/LobbyOutpostPanel.h"

namespace qlx {

void LobbyOutpostPanel::UpdateBlockpostPanel() {}

}  // namespace qlx
