/*
 * Tells the unit inventory screen which team unit is on the left of the exchange screen, and
 * passes unit selection on to the session. The id is 0 if no battle runs, no exchange screen is
 * found or no unit has that index.
 */
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/items/ChangeStuffScreen.h"
#include "client/net/GameClient.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/Unit.h"

namespace qlx {

// The port entries the unit inventory screen asks of the battle.

int64_t BattleSessionPort::GetExchangeUnitId() {
  if (!BattleSession::Instance().battleRunning) return 0;
  const auto* exchange = dynamic_cast<const ChangeStuffScreen*>(
      GUIManager::Instance().FindScreen(ChangeStuffScreen::kName).get());
  if (exchange == nullptr) return 0;
  const IntrusivePtr<Unit> unit = GameClient::Instance().GetTeamUnit(exchange->GetLeftIndex());
  return unit ? unit->unitId : 0;
}

bool BattleSessionPort::SelectUnit(int64_t unitId, bool centre) {
  return BattleSession::Instance().SelectUnit(unitId, centre);
}

}  // namespace qlx
