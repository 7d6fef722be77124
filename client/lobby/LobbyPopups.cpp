#include "client/lobby/LobbyPopups.h"

#include "game/model/PrizeNotify.h"

namespace qlx {

void LobbyPopups::OpenReward(const IntrusivePtr<PrizeNotify>&) {}

void LobbyPopups::OpenLevelup() {}

void LobbyPopups::OpenTourTime() {}

}  // namespace qlx
