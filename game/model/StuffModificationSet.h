#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

class BaseFile;

// The three modification slots of an item. Slots keep the raw byte from the stream; a value outside
// the table adds rank 0 and no name word.
class StuffModificationSet {
 public:
  StuffModificationSet() = default;

  // Reads the three slots; warns once per unknown value.
  BaseFile& Read(BaseFile& file);
  BaseFile& Write(BaseFile& file) const;

  bool Has(int8_t index) const;
  bool Equals(const StuffModificationSet& other) const { return slots_ == other.slots_; }
  void Assign(const StuffModificationSet& other) { slots_ = other.slots_; }
  // Sum of the three slots' ranks (0..15).
  uint16_t GetRank() const;
  // Localisation tokens of the modifications, then the suffix token; empty for an empty set.
  std::u16string BuildName() const;

  int8_t GetSlot(int32_t slot) const { return slots_[static_cast<size_t>(slot)]; }
  void SetSlot(int32_t slot, int8_t index) { slots_[static_cast<size_t>(slot)] = index; }

  // Rank and name of one index; 0 and empty outside the table.
  static int16_t RankOf(int8_t index);
  static std::string_view NameOf(int8_t index);

 private:
  std::array<int8_t, 3> slots_{};
};

}  // namespace qlx
