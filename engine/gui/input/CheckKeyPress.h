#pragma once

#include <cstdint>

namespace qlx {

// True in the first frame the key is seen down; the caller keeps one latch per key.
bool CheckKeyPress(int32_t keyCode, bool& latch);

}  // namespace qlx
