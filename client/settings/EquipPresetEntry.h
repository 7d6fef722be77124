#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/model/StuffModificationSet.h"

namespace qlx {

// One item of an equipment preset: its prototype, the upgrade ids of its five upgrade slots (silencer,
// optic, grenade launcher, sword, laser pointer; 0 = empty) and its modifications.
struct EquipPresetEntry {
  // The localisation keys of the five upgrade slots, in slot order.
  static const std::array<const char16_t*, 5> kUpgradeSlotKeys;

  // One hint line: the icon markup and display name of such an item, then " + " and the slot's name per
  // installed upgrade of a weapon; empty for prototype 0 or an unknown prototype.
  std::u16string Describe() const;

  uint16_t prototypeId = 0;
  std::array<uint16_t, 5> upgrades{};
  StuffModificationSet modifications;
};

}  // namespace qlx
