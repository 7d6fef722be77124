/*
 * Passes the port's unit, item and trap events to the one battle session and returns its answers
 * unchanged. No state is kept and no argument is checked here, so an unknown unit id or an odd
 * value reaches the session as it came.
 */
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"

namespace qlx {

bool BattleSessionPort::ApplyUnitRecord(int64_t unitId, const UnitEquipmentSummary& summary) {
  return BattleSession::Instance().ApplyUnitRecord(unitId, summary);
}
bool BattleSessionPort::SetUnitActionState(int64_t unitId, int8_t movePoints, int8_t commonPoints,
                                           int8_t state) {
  return BattleSession::Instance().SetUnitActionState(unitId, movePoints, commonPoints, state);
}
bool BattleSessionPort::OnUnitEffects(int64_t unitId, const UnitBattleState& record, uint32_t value, int8_t a,
                                      int8_t b) {
  return BattleSession::Instance().OnUnitEffects(unitId, record, value, a, b);
}
bool BattleSessionPort::OnWeaponSwitched(int64_t unitId) {
  return BattleSession::Instance().OnWeaponSwitched(unitId);
}
// The session takes the prototype id before the cell, the reverse of the port's order, so the last
// two arguments change places on the way.
bool BattleSessionPort::OnOpticUsed(int64_t unitId, CellPoint cell, uint16_t opticProtoId) {
  return BattleSession::Instance().OnOpticUsed(unitId, opticProtoId, cell);
}
bool BattleSessionPort::OnUnitStuffChanged(int64_t unitId, int64_t itemId) {
  return BattleSession::Instance().OnUnitStuffChanged(unitId, itemId);
}
bool BattleSessionPort::OnTrapPlaced(int64_t playerId, int16_t team, uint16_t trapProtoId, int64_t trapId,
                                     int16_t value) {
  return BattleSession::Instance().OnTrapPlaced(playerId, team, trapProtoId, trapId, value);
}

}  // namespace qlx
