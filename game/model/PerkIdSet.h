#pragma once

#include <cstdint>
#include <set>

namespace qlx {

// Perk ids are ordered as signed 16-bit values: 0xFFFD comes before 0 and 1.
struct PerkIdLess {
  bool operator()(uint16_t a, uint16_t b) const { return static_cast<int16_t>(a) < static_cast<int16_t>(b); }
};

using PerkIdSet = std::set<uint16_t, PerkIdLess>;

}  // namespace qlx
