#include "client/lobby/LobbyRankPanel.h"

namespace qlx {

void LobbyRankPanel::BuildRankTables() {}

void LobbyRankPanel::SelectRankKind(int32_t) {}

}  // namespace qlx
