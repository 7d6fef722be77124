#pragma once

#include <cstdint>

namespace qlx {

// Where the battle's texts and markers draw. The battle screen's layout puts the screen on layer 8 and
// every screen pushed above it takes a higher layer (one more than the highest on the stack), so nothing
// the battle draws may lie above the battle screen's layer: then a modal screen and its shade cover it.

// Bubbles, unit and map hints, route and cost labels: over the map's layers, under the screen's controls.
inline constexpr int32_t kMapTextLayer = 7;

// The texts over the controls (the turn banner, the countdown, the beginner hints) take the battle screen's
// own layer and this depth, nearer than any of its controls.
inline constexpr float kOverControlsDepth = -100.0f;

}  // namespace qlx
