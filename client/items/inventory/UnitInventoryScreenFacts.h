#pragma once

#include "client/items/inventory/InventoryEditFacts.h"
#include "client/items/inventory/UnitInventoryScreen.h"
#include "client/net/BattlePort.h"
#include "game/model/Stuff.h"

namespace qlx {

// The outside facts of the edit: the unit's requirements against the screen's stats, the battle and the
// living units.
class UnitInventoryScreen::Facts : public InventoryEditFacts {
 public:
  explicit Facts(const UnitInventoryScreen& screen) : screen_(screen) {}
  bool MeetsRequirements(const Stuff& item) const override {
    return item.MeetsRequirements(&screen_.stats_, screen_.playerLevel_, false);
  }
  bool IsBattleRunning() const override { return BattlePortRegistry::Get().IsRunning(); }
  bool IsUnitAlive(int32_t unit) const override {
    return unit >= 0 && unit < 3 && screen_.alive_[static_cast<size_t>(unit)];
  }

 private:
  const UnitInventoryScreen& screen_;
};

}  // namespace qlx
