#pragma once

#include "engine/core/base/Counted.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

// What the battle model asks of a planted trap's picture on the map.
class VisualTrapBase : public Counted {
 public:
  ~VisualTrapBase() override = default;

  // Moves the sprite to a map cell and fades it in; (-1, -1) fades it out.
  virtual void SetCell(CellPoint cell) = 0;
};

}  // namespace qlx
