#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/settings/EquipPreset.h"

namespace qlx {

class XMLElement;

// Three equipment presets for each of the three squad units, kept in the per-nickname settings as the
// "equipfavourite" block. Store and Apply work on the registered EquipGameState.
class EquipFavourites {
 public:
  static constexpr int32_t kUnits = 3;
  static constexpr int32_t kPresetsPerUnit = 3;

  // Apply's results.
  static constexpr int32_t kComplete = 0;
  static constexpr int32_t kIncomplete = 1;
  static constexpr int32_t kRefusedInventory = 2;
  static constexpr int32_t kRefusedStorage = 3;

  // Records unit u's inventory as preset p, and, with slot item ids, the prototypes in its slots. Bad
  // indices (or no such unit) change nothing.
  void Store(int32_t u, int32_t p, const std::array<int64_t, 3>* slotItemIds);
  // Gathers the preset's items into unit u's inventory and fills its slots; what cannot be found and could
  // be bought goes to missing. A refusal (2 or 3) changes no container, item or slot.
  int32_t Apply(int32_t u, int32_t p, std::vector<uint16_t>& missing);

  // The preset's hint: per distinct entry text, in text order, a line feed, the text and " x <n>" when it
  // occurs n > 1 times; empty for bad indices.
  std::u16string Describe(int32_t u, int32_t p) const;

  // Appends the block, every line ended by a line feed.
  void WriteXml(std::string& out) const;
  // Replaces all nine presets with the element's.
  void ReadXml(const XMLElement& element);
  void Clear();

  // Null outside the ranges.
  const EquipPreset* GetPreset(int32_t u, int32_t p) const;
  EquipPreset* GetPreset(int32_t u, int32_t p);

 private:
  std::array<EquipPreset, kUnits * kPresetsPerUnit> presets_{};
};

}  // namespace qlx
