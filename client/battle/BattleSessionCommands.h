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
  bool UseToolbarItem(uint16_t protoId, bool alternate) override;
  bool UseBonus(int32_t kind) override;
  void SetActionMode(int32_t mode, uint16_t itemProtoId) override;
  void ShowApCost(Vector2f position, int32_t mode, int32_t cost, bool showRemaining) override;
};

}  // namespace qlx
