#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class GameTrap;

// The traps of a battle in the order they were added. Lookups by cell never match a cell off the map.
class TrapManager : public Counted {
 public:
  using TrapList = std::vector<IntrusivePtr<GameTrap>>;

  TrapManager();
  ~TrapManager() override;

  // Appends the trap.
  void AddTrap(IntrusivePtr<GameTrap> trap);
  IntrusivePtr<GameTrap> FindTrap(int64_t trapId) const;
  // The first trap on the cell.
  IntrusivePtr<GameTrap> FindTrapAt(CellPoint cell) const;
  // False, changing nothing, when the id is absent.
  bool RemoveTrap(int64_t trapId);
  // Replaces the output with the traps on the cell of another team than the given one; -1 takes all.
  void CollectTrapsAt(TrapList& out, CellPoint cell, int16_t team) const;
  // Appends every trap with a trap weapon.
  void CollectArmed(TrapList& out) const;
  // Replaces the output with a copy of the whole list.
  void GetTraps(TrapList& out) const;

 private:
  TrapList traps_;
};

}  // namespace qlx
