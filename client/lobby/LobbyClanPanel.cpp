#include "client/lobby/LobbyClanPanel.h"

namespace qlx {

void LobbyClanPanel::UpdateClanBonusPanel() {}

}  // namespace qlx
