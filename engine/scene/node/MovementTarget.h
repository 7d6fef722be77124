#pragma once

#include <cstdint>

#include "engine/core/base/Vector3f.h"

namespace qlx {

// A point a moving node steers towards. flags and value belong to the caller; the engine sets reached.
struct MovementTarget {
  Vector3f point;
  float steering = 0.0f;  // px/s²
  uint8_t flags = 0;
  int32_t value = 0;
  uint8_t reached = 0;
};

}  // namespace qlx
