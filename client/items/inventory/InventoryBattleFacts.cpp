/*
 * Takes one snapshot of the battle values on which Editable and InventoryStatusText decide; it
 * does not follow later changes in the battle.
 */
#include "client/items/inventory/InventoryBattleFacts.h"

#include "client/net/BattlePort.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"

namespace qlx {

namespace {
constexpr int32_t kInventoryPointKind = 0;
constexpr int32_t kInventoryActionKind = 5;
}  // namespace

InventoryUnitFacts ReadInventoryUnitFacts(BattlePort& battle, int64_t unitId, int64_t ownerId,
                                          int64_t exchangeUnitId) {
  InventoryUnitFacts facts;
  facts.battleRunning = battle.IsRunning();
  facts.ownerId = ownerId;
  facts.turnPlayerId = battle.GetTurnOwner();
  facts.exchangeUnit = exchangeUnitId != 0 && exchangeUnitId == unitId;
  // Outside a battle the unit lookup is skipped, and hit points, action points and cost stay 0.
  // The same zeros remain when the battle does not know the unit, with battleUnitExists still
  // false.
  if (!facts.battleRunning) return facts;
  const IntrusivePtr<GameUnitManager> units = battle.Units();
  const IntrusivePtr<GameUnit> unit = units ? units->FindUnit(unitId) : nullptr;
  if (!unit) return facts;
  facts.battleUnitExists = true;
  facts.hitPoints = unit->GetState().hitPoints;
  facts.actionPoints = unit->GetActionPoints(kInventoryPointKind);
  facts.actionCost = unit->GetActionCost(kInventoryActionKind);
  return facts;
}

}  // namespace qlx
