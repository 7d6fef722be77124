/*
 * Keeps one shared state object, created at first use, for all openings of the screen.
 */
#include "client/items/storage/UnitStorageFileState.h"

namespace qlx {

UnitStorageFileState& UnitStorageState() {
  static UnitStorageFileState state;
  return state;
}

void ResetUnitStoragePressed() {
  UnitStorageState().pressedSource = -1;
  UnitStorageState().pressedCell = -10;
}

}  // namespace qlx
