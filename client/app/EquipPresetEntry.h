#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/model/StuffModificationSet.h"

namespace qlx {

// One item of an equipment preset: its prototype, the upgrade ids of its five upgrade slots (silencer,
// optic, grenade launcher, sword, laser pointer; 0 = empty) and its modifications.
struct EquipPresetEntry {
  uint16_t prototypeId = 0;
  std::array<uint16_t, 5> upgrades{};
  StuffModificationSet modifications;
};

}  // namespace qlx
