#pragma once

#include <cstdint>

namespace qlx {

class Stuff;

// What the inventory edit needs to know from outside the unit it edits.
class InventoryEditFacts {
 public:
  virtual ~InventoryEditFacts() = default;
  // The shown unit meets the item's level and skill requirements.
  virtual bool MeetsRequirements(const Stuff& item) const = 0;
  virtual bool IsBattleRunning() const = 0;
  // Team unit 0..2 is alive.
  virtual bool IsUnitAlive(int32_t unit) const = 0;
};

}  // namespace qlx
