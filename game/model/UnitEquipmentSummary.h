#pragma once

#include <array>
#include <cstdint>

#include "game/model/StuffModificationSet.h"

namespace qlx {

// The weapons and armour other players see on a unit; zero when empty.
struct UnitEquipmentSummary {
  // One weapon slot: prototype (0 = none), installed upgrades in the item's slot order, modifications.
  struct Weapon {
    uint16_t protoId = 0;
    std::array<uint16_t, 5> upgrades{};
    StuffModificationSet modifications;
  };

  std::array<Weapon, 2> weapons{};
  uint16_t armorProtoId = 0;
  StuffModificationSet armorModifications;
};

}  // namespace qlx
