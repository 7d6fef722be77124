#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

// The shake of a scene node: random offsets of position and scale, renewed every period.
class Noise : public Counted {
 public:
  Noise() = default;
  Noise(const Noise& other) = default;

  int64_t period = 100;
  Vector3f positionAmplitude;
  Vector2f scaleAmplitude;
  int64_t lastChange = 0;
  Vector3f savedPosition;
  Vector2f savedScale;
  bool saved = false;
  Vector3f positionOffset;
  Vector2f scaleOffset;
  int64_t start = 0;
  int64_t end = 0;  // 0: never
};

}  // namespace qlx
