#pragma once

namespace qlx {

class SceneNode;

// Lays the hit-point fill over the bar track on a unit's or a map item's laid-out hint text's last line (the
// "#{hpbar}" icon), from the track's left end, fill pixels long, so the track reads as the health left. A
// text without the track gets the fill at its origin.
void AddHintBarFill(SceneNode& text, float fill);

}  // namespace qlx
