#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The face elements a unit wears, per outfit layer: permanent ids, time-limited ids and their expiry
// (100 ns file time). A plain block copied by value.
class UnitOutfit {
 public:
  static constexpr size_t kLayerCount = 13;
  using LayerIds = std::array<uint16_t, kLayerCount>;

  UnitOutfit() = default;
  // Cleared, then read from the stream.
  explicit UnitOutfit(const IntrusivePtr<BaseFile>& file);

  void Clear();
  // Changes the outfit only when the whole record was read; a time-limited hat 1350 or 1400 is dropped.
  bool Read(const IntrusivePtr<BaseFile>& file);
  void Write(const IntrusivePtr<BaseFile>& file) const;
  // A copy through the stream form, so the read rules apply.
  void CopyFrom(const UnitOutfit& other);
  // Wears a known element in its category's layer; false for 0, an unknown id or a bad category.
  bool SetElement(uint16_t id, int64_t expiry);
  // The element shown in the layer; 0 outside 0..12.
  uint16_t GetVisibleElement(int32_t layer) const;
  // The element shown in each layer, as a face composer takes them.
  LayerIds GetVisibleLayers() const;
  bool ContainsElement(uint16_t id) const;
  // Puts the gender's default element into each layer that does not hold one; true when any changed.
  bool ApplyGenderDefaults(bool male);
  // The expiry lines of the time-limited elements, with their title; empty when there are none.
  void BuildInfoText(std::u16string& out, int64_t now) const;

  LayerIds permanentElements{};
  LayerIds temporaryElements{};
  std::array<int64_t, kLayerCount> expiryTimes{};

  bool operator==(const UnitOutfit&) const = default;
};

bool ReadOutfitLayerIds(BaseFile& file, UnitOutfit::LayerIds& ids);
void WriteOutfitLayerIds(BaseFile& file, const UnitOutfit::LayerIds& ids);

}  // namespace qlx
