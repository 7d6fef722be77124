#pragma once

#include <array>
#include <cstdint>

namespace qlx {

// The face elements a unit wears, per outfit layer: permanent ids, time-limited ids and their expiry
// (100 ns file time). A plain block copied by value.
class UnitOutfit {
 public:
  static constexpr size_t kLayerCount = 13;

  std::array<uint16_t, kLayerCount> permanentElements{};
  std::array<uint16_t, kLayerCount> temporaryElements{};
  std::array<int64_t, kLayerCount> expiryTimes{};
};

}  // namespace qlx
