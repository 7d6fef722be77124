/*
 * Keeps the handlers' shared state in one function-local static, built on first use and outliving
 * each screen.
 */
#include "client/items/inventory/UnitInventoryFileState.h"

namespace qlx {

UnitInventoryFileState& UnitInventoryState() {
  static UnitInventoryFileState state;
  return state;
}

void ResetUnitInventoryPressed() {
  UnitInventoryState().pressedSlot = -10;
  UnitInventoryState().pressedCell = -10;
}

}  // namespace qlx
