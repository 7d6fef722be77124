#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"

namespace qlx {

// A rectangle of one ground kind in a map setting.
class FillGround : public Counted {
 public:
  FillGround(int16_t x, int16_t y, int16_t w, int16_t h, int32_t kind) : x(x), y(y), w(w), h(h), kind(kind) {}
  ~FillGround() override = default;

  int16_t x = 0;
  int16_t y = 0;
  int16_t w = 0;
  int16_t h = 0;
  // A GroundKind.
  int32_t kind = 0;
};

}  // namespace qlx
