#pragma once

#include "client/battle/BattleCommands.h"

namespace qlx {

// The battle commands of the client's battle session: each call goes to the session member of its name.
class BattleSessionCommands : public BattleCommands {
 public:
  bool OnCellHover(CellPoint cell, bool force) override;
  void OnCellAction(CellPoint cell, bool leftClick, bool fromRoute) override;
  void UpdateCursorHint() override;
  bool SelectNextUnit(bool includeSpent, bool stay) override;
  bool SelectUnit(int64_t unitId, bool centre) override;
  bool EnterThrowMode() override;
  void OnFlagAction() override;
  void OpenUnitInventory(int64_t unitId) override;
  bool SwitchWeapon() override;
  CellPoint GetMapSize() override;
};

}  // namespace qlx
