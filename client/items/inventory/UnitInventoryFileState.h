#pragma once

#include <cstdint>

namespace qlx {

// The inventory screen's state shared by its handlers; at most one screen is open at a time.
struct UnitInventoryFileState {
  // The left press being tracked: -10 for none.
  int32_t pressedSlot = -10;
  int32_t pressedCell = -10;
  // The tutorial suggests a weapon for the first weapon slot.
  bool tutorialHint = false;
  bool rightLastFrame = false;
};

UnitInventoryFileState& UnitInventoryState();
// Forgets the tracked press.
void ResetUnitInventoryPressed();

}  // namespace qlx
