#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class ShopAssortment;
class UnitFaceElement;

// The purchase being put together in the shop: items and abilities by count, and per unit the face
// elements to buy over what the unit wears now. Parts are the assortment's: 0 items, 1 faces and outfits,
// 2 abilities. Units are 0..2 and layers 0..12; a face element unknown to the face repository, or whose
// category is not a layer, counts as unknown.
class ShopCart : public Counted {
 public:
  static constexpr int32_t kUnitCount = 3;
  static constexpr int32_t kLayerCount = 13;
  using Outfits = std::array<std::array<uint16_t, kLayerCount>, kUnitCount>;
  using Counts = std::map<uint16_t, uint16_t>;

  ShopCart(int64_t unit0, int64_t unit1, int64_t unit2);
  ~ShopCart() override;

  // Zeroes both outfit tables and empties both maps; the unit ids stay.
  void Clear();
  // Parts 0 and 2: one more of the id (false, unchanged, at 65535). Part 1: the element goes into the
  // unit's new outfit in its layer (false with a warning when unknown). Other parts: true, nothing changes.
  bool Add(int32_t part, uint16_t id, int32_t unit);
  // Parts 0 and 2: one less, erased at 0 (false when absent). Part 1: clears the element's layer of the
  // unit's new outfit (false when unknown). Other parts: false.
  bool Remove(int32_t part, uint16_t id, int32_t unit);
  // Parts 0 and 2: the count of the id, or with 0 of all. Part 1: the unit's layers holding the id, or
  // with 0 the changes (a grouped element counts its group and its colour when they differ from the worn
  // element).
  int32_t Count(int32_t part, int16_t id, int32_t unit) const;
  // Part 0 the items, part 1 the unit's new elements (each with 1), any other part the abilities.
  Counts GetEntries(int32_t part, int32_t unit) const;
  // Puts the element of the group and colour (0: any; the worn or chosen element's when it has a group)
  // into the unit's new outfit. False when there is none.
  bool SetOutfitElement(int32_t group, uint8_t color, int32_t unit);
  // Takes back one aspect of the choice in the layer of the group and colour: a given group (or colour)
  // returns to the worn element's; a choice that ends up as the worn element, or that does not exist, is
  // cleared. False when there is no such element or nothing grouped is chosen there.
  bool SetOutfitColor(int32_t group, uint8_t color, int32_t unit);
  // The number of priced changes of one layer and their price from the face part.
  void GetOutfitPrice(const ShopAssortment& assortment, float factor, int32_t unit, int32_t layer,
                      int32_t& count, int32_t& price) const;
  // Items, abilities and every unit's outfit changes at their discounted prices; saturates at the int64
  // limits. Entries the assortment does not price add nothing.
  int64_t GetTotalPrice(const ShopAssortment& assortment, float stuffFactor, float outfitFactor,
                        float abilityFactor) const;
  // The buy request body: uint16 n, n (id, count) ascending; the same for abilities; the three unit ids;
  // the 39 new elements, unit 0 first. False, writing nothing, when a map holds more than 65535 entries.
  bool Write(const IntrusivePtr<BaseFile>& file) const;

  Outfits currentOutfits{};  // what each unit shows now
  Counts stuffCounts;
  Counts abilityCounts;
  std::array<int64_t, kUnitCount> unitIds{};
  Outfits newOutfits{};  // 0: no change

 private:
  static bool IsUnit(int32_t unit) { return unit >= 0 && unit < kUnitCount; }
  // The element of the id when its category is a layer; null otherwise.
  static IntrusivePtr<UnitFaceElement> FindElement(uint16_t id);
  // The repository's first element of the group and colour (0: any), when its category is the layer
  // (any layer for -1); null otherwise.
  static IntrusivePtr<UnitFaceElement> FindVariant(int32_t group, uint8_t color, int32_t layer);
  Counts* CountsOf(int32_t part);
  const Counts* CountsOf(int32_t part) const;
};

}  // namespace qlx
