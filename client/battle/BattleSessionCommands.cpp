/*
 * Forwards each battle command to the one running session and hands back whatever it answers. The
 * object holds no state or rules of its own, so callers can depend on the command interface while
 * the behaviour stays in the session.
 */
#include "client/battle/BattleSessionCommands.h"

#include "client/battle/BattleSession.h"

namespace qlx {

// The session is looked up again on every call instead of being kept in a pointer, so these
// commands need no set-up before use and nothing has to be refreshed between battles.
bool BattleSessionCommands::OnCellHover(CellPoint cell, bool force) {
  return BattleSession::Instance().OnCellHover(cell, force);
}
// Returns nothing, so a caller cannot learn from it whether the click led to an action, unlike the
// toolbar and bonus commands, which pass on the session's yes or no.
void BattleSessionCommands::OnCellAction(CellPoint cell, bool leftClick, bool fromRoute) {
  BattleSession::Instance().OnCellAction(cell, leftClick, fromRoute);
}
void BattleSessionCommands::UpdateCursorHint() { BattleSession::Instance().UpdateCursorHint(); }
bool BattleSessionCommands::SelectNextUnit(bool includeSpent, bool stay) {
  return BattleSession::Instance().SelectNextUnit(includeSpent, stay);
}
bool BattleSessionCommands::SelectUnit(int64_t unitId, bool centre) {
  return BattleSession::Instance().SelectUnit(unitId, centre);
}
bool BattleSessionCommands::EnterThrowMode() { return BattleSession::Instance().EnterThrowMode(); }
void BattleSessionCommands::OnFlagAction() { BattleSession::Instance().OnFlagAction(); }
void BattleSessionCommands::OpenUnitInventory(int64_t unitId) {
  BattleSession::Instance().OpenUnitInventory(unitId);
}
bool BattleSessionCommands::SwitchWeapon() { return BattleSession::Instance().SwitchWeapon(); }
CellPoint BattleSessionCommands::GetMapSize() { return BattleSession::Instance().GetMapSize(); }
bool BattleSessionCommands::UseToolbarItem(uint16_t protoId, bool alternate) {
  return BattleSession::Instance().UseToolbarItem(protoId, alternate);
}
bool BattleSessionCommands::UseBonus(int32_t kind) { return BattleSession::Instance().UseBonus(kind); }
void BattleSessionCommands::SetActionMode(int32_t mode, uint16_t itemProtoId) {
  BattleSession::Instance().SetActionMode(mode, itemProtoId);
}
void BattleSessionCommands::ShowApCost(Vector2f position, int32_t mode, int32_t cost, bool showRemaining) {
  BattleSession::Instance().ShowApCost(position, mode, cost, showRemaining);
}

}  // namespace qlx
