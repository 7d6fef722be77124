#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class Bird;

// The birds over the battle map, in spawn order.
class BirdManager : public Counted {
 public:
  // Birds within this many cells react to attraction and scares.
  static constexpr double kReachCells = 7.0;

  BirdManager();
  ~BirdManager() override;

  // count birds of the kind, each on a random cell flying to another.
  void Spawn(int32_t kind, int32_t count);
  // Attracted birds nearby fly next to the cell on two chances in three.
  void AttractTo(CellPoint cell);
  // Nearby birds that the level scares flee: away along the line from the cell, or anywhere when on it.
  void Scare(CellPoint cell, int32_t level);
  void Update();

  const std::vector<IntrusivePtr<Bird>>& GetBirds() const { return birds_; }

 private:
  std::vector<IntrusivePtr<Bird>> birds_;
  int32_t spawned_ = 0;
};

// A random cell of the battle map view, y drawn first; (0, 0) without drawing for an empty view.
CellPoint RandomBirdCell();

}  // namespace qlx
