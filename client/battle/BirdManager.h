#pragma once

#include "engine/core/base/Counted.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

// The birds over the battle map. A shell so far: the battle's frame reaches it.
class BirdManager : public Counted {
 public:
  BirdManager();
  ~BirdManager() override;

  // Moves nearby birds next to the cell.
  void AttractTo(CellPoint cell);
  void Update();
};

}  // namespace qlx
