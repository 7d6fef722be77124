#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// The battle operations the battle screen's input pass and buttons call.
class BattleCommands {
 public:
  virtual ~BattleCommands() = default;

  // The pointer is over the cell ((-1, -1): over no map cell); force refreshes the previews.
  virtual bool OnCellHover(CellPoint cell, bool force) = 0;
  virtual void OnCellAction(CellPoint cell, bool leftClick, bool fromRoute) = 0;
  virtual void UpdateCursorHint() = 0;
  virtual bool SelectNextUnit(bool includeSpent, bool stay) = 0;
  virtual bool SelectUnit(int64_t unitId, bool centre) = 0;
  virtual bool EnterThrowMode() = 0;
  virtual void OnFlagAction() = 0;
  virtual void OpenUnitInventory(int64_t unitId) = 0;
  virtual bool SwitchWeapon() = 0;
  // Width and height in cells of the battle's map; (0, 0) without one.
  virtual CellPoint GetMapSize() = 0;

  // The toolbar's and the clan bonus panel's.
  virtual bool UseToolbarItem(uint16_t protoId, bool alternate) = 0;
  virtual bool UseBonus(int32_t kind) = 0;
  virtual void SetActionMode(int32_t mode, uint16_t itemProtoId) = 0;
  // The action-point label at the view-space position.
  virtual void ShowApCost(Vector2f position, int32_t mode, int32_t cost, bool showRemaining) = 0;
};

}  // namespace qlx
