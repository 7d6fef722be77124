#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

// A squad unit: its ids, the ids of the items in its slots (armour, weapon 1, weapon 2; 0 = empty), its
// outfit and its name (narrow bytes).
class Unit : public Counted {
 public:
  Unit(int64_t id, int64_t owner) : unitId(id), ownerId(owner) {}
  ~Unit() override = default;

  int64_t unitId = 0;
  int64_t ownerId = 0;
  std::array<int64_t, 3> slotStuffIds{};
  UnitOutfit outfit;
  std::string name;
};

}  // namespace qlx
