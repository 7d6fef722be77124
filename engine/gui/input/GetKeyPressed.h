#pragma once

#include <cstdint>

namespace qlx {

// The engine key code of the oldest queued key-down of this frame, not removed; 0 when none. A key
// refreshes the last-input time.
int32_t GetKeyPressed();

}  // namespace qlx
