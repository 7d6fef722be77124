#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class GameUnit;

// The units of a battle in the order the battle start read them. A unit is in play until its leave
// effects ran. Lookups by id never match id 0; lookups by cell never match a cell off the map.
class GameUnitManager : public Counted {
 public:
  using UnitList = std::vector<IntrusivePtr<GameUnit>>;

  explicit GameUnitManager(UnitList units);
  // Drops every unit's picture before any unit is released.
  ~GameUnitManager() override;

  // The unit of that unit id in any state.
  IntrusivePtr<GameUnit> FindUnit(int64_t unitId) const;
  // The unit of that unit id while it is in play.
  IntrusivePtr<GameUnit> FindActiveUnit(int64_t unitId) const;
  // The first unit in play on the cell.
  IntrusivePtr<GameUnit> FindUnitAtCell(CellPoint cell) const;
  // The first unit on the cell whose leave effects ran at most 5000 ms ago.
  IntrusivePtr<GameUnit> FindRecentlyFallenUnitAt(CellPoint cell) const;
  // Replaces the output with the units of the team (0: every team) that have at least 1 hp.
  void CollectLiveUnits(int16_t team, UnitList& out) const;
  // Replaces the output with the player's units that have hp above 0.
  void CollectPlayerUnits(int64_t playerId, UnitList& out) const;
  // Units of the team (-1: every team) with hp above 0.
  int32_t CountLiveUnits(int16_t team) const;
  int32_t CountPlayerLiveUnits(int64_t playerId) const;

  const UnitList& GetUnits() const { return units_; }

 private:
  UnitList units_;
};

}  // namespace qlx
