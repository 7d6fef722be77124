/*
 * Answers the equipment presets' questions by asking the game client anew on each call and keeping
 * nothing, so a replaced unit or storage shows at the next call.
 */
#include "client/net/GameClientEquipState.h"

#include "client/net/GameClient.h"
#include "game/model/GameContainer.h"
#include "game/model/Unit.h"

namespace qlx {

IntrusivePtr<Unit> GameClientEquipState::GetUnit(int32_t u) { return GameClient::Instance().GetTeamUnit(u); }

IntrusivePtr<GameContainer> GameClientEquipState::GetInventory(int32_t u) {
  return GameClient::Instance().GetUnitContainer(u);
}

IntrusivePtr<GameContainer> GameClientEquipState::GetStorage() { return GameClient::Instance().GetStorage(); }

}  // namespace qlx
