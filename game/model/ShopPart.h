#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class ShopAssortment;
class ShopColorItem;
class ShopGroup;
class ShopGroupItem;
class ShopItem;

// One part of the shop: flat lists of priced entries and the category tree over them.
class ShopPart : public Counted {
 public:
  ShopPart();
  ~ShopPart() override;

  // uint16 n items, uint16 n colour items, uint16 n group items (each count before its entries), then the
  // root group. Items of the face part carry days. False (this unchanged) on a truncated record or a failed
  // stream; the lists stop at the first entry that fails.
  bool Read(const IntrusivePtr<BaseFile>& file, bool face);

  // The first entry of the id; null with a warning when there is none.
  IntrusivePtr<ShopItem> FindItem(uint16_t id) const;
  IntrusivePtr<ShopGroupItem> FindGroupItem(int32_t groupId) const;
  IntrusivePtr<ShopColorItem> FindColorItem(uint8_t colorId) const;

  // The hot page of the assortment's part of the index: its items of mark 3 or 5 by mark descending, price
  // ascending, id ascending (ties keep their order), under a root with the source root's name and category.
  // An absent part gives an empty part whose root has no name.
  static IntrusivePtr<ShopPart> MakeFilteredCopy(const ShopAssortment& assortment, int32_t partIndex);

  IntrusivePtr<ShopGroup> root;
  std::vector<IntrusivePtr<ShopItem>> items;
  std::vector<IntrusivePtr<ShopColorItem>> colorItems;
  std::vector<IntrusivePtr<ShopGroupItem>> groupItems;
};

}  // namespace qlx
