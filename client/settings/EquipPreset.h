#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/settings/EquipPresetEntry.h"

namespace qlx {

// A unit's stored outfit: its items in inventory order and the prototype ids of its three equipment
// slots (0 = empty).
struct EquipPreset {
  std::vector<EquipPresetEntry> entries;
  std::array<int32_t, 3> slots{};

  void Clear() {
    entries.clear();
    slots = {};
  }
};

}  // namespace qlx
