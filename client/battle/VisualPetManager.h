#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class VisualPet;

// The pets of the battle: runs their behaviour every 50 ms while the battle runs and answers queries by
// cell and by owner.
class VisualPetManager : public Counted {
 public:
  static constexpr int64_t kUpdateMs = 50;

  // The next pet made gets index 1.
  VisualPetManager();
  ~VisualPetManager() override;

  void Add(const IntrusivePtr<VisualPet>& pet);
  void Update();
  const std::vector<IntrusivePtr<VisualPet>>& CollectPets() const { return pets_; }
  // The first pet on the cell, or null.
  IntrusivePtr<VisualPet> FindAtCell(CellPoint cell) const;
  IntrusivePtr<VisualPet> FindByOwner(int64_t playerId) const;
  // Every pet standing on a valid map cell moves aside.
  void ScatterFromCell(CellPoint cell);
  // The player's pet walks to the cell on a fresh route finder.
  void MovePetTo(int64_t playerId, CellPoint cell);
  int64_t GetLastUpdate() const { return lastUpdate_; }

 private:
  std::vector<IntrusivePtr<VisualPet>> pets_;
  int64_t lastUpdate_ = 0;
};

}  // namespace qlx
