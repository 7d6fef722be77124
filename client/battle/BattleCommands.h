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
};

}  // namespace qlx
