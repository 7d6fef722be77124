#pragma once

#include <cstdint>

namespace qlx {

// The gauge's arithmetic, free of components.

// The share of the level already earned, within 0..1; 0 when the thresholds leave no room.
float ExpirienceGaugeFill(int64_t experience, int64_t levelStart, int64_t nextLevelStart);
// The caret's x for a bar of the width centred on the gauge.
float ExpirienceGaugeCaretX(float barWidth, float fill);
// A negative value, or the one already shown, leaves the gauge as it is.
bool ExpirienceGaugeIgnores(int64_t shown, int64_t experience);
// A tick comes when more than the throttle has passed since the last one.
bool ExpirienceGaugeTickDue(int64_t now, int64_t lastTick);

inline constexpr int64_t kExpirienceGaugeTickMs = 150;
inline constexpr int16_t kExpirienceGaugeMaxLevel = 50;

}  // namespace qlx
