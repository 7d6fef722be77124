#pragma once

#include <cstdint>

namespace qlx {

// The storage screen's state that outlives one opening; it starts at these values with the program.
struct UnitStorageFileState {
  int32_t page = -1;
  int32_t filter = 0;
  float scroll = 0.0f;  // the storage grid's, saved by a flush and applied once by the next rebuild
  int64_t artItemId = 0;
  int32_t paymentMode = 0;
  // The left press being tracked: none is -1, -10.
  int32_t pressedSource = -1;
  int32_t pressedCell = -10;
  bool rightLastFrame = false;
  int32_t mouseXLastFrame = 0;
  int32_t mouseYLastFrame = 0;
  // Game-timer times of the last spin sound and of the previous reel step.
  int64_t lastSpinSound = 0;
  int64_t previousSpinStep = 0;
  // The preset a save question asks about (0..2).
  int32_t savePreset = 0;
};

UnitStorageFileState& UnitStorageState();
// Forgets the tracked press.
void ResetUnitStoragePressed();

}  // namespace qlx
