#include "client/battle/BattleSession.h"

namespace qlx {

bool BattleSession::SelectUnit(int64_t, bool) {
  if (!TutorialAllowsSelection()) return false;
  return false;
}

bool BattleSession::SelectNextUnit(bool, bool) { return false; }

void BattleSession::SetActionMode(int32_t mode, uint16_t) {
  actionMode = mode;
  actionItemProto = 0;
}

void BattleSession::OnFlagAction() {}

bool BattleSession::OnCellHover(CellPoint cell, bool) {
  hoverCell = cell;
  return false;
}

void BattleSession::RebuildRouteFinder() {}

}  // namespace qlx
