#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// A category of a shop part: the shop screen's tabs and sub-tabs.
class ShopGroup : public Counted {
 public:
  // Levels of the tree, the root included, that a stream may carry.
  static constexpr int32_t kMaxDepth = 32;

  ~ShopGroup() override;

  // Wide string name, int32 category, uint16 n, n uint16 item ids, uint16 m, m groups. False (this
  // unchanged) on a truncated record, a failed stream or a tree deeper than kMaxDepth.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // The localised "$hierarchy.Screen.Shop.hintcategory" key of the category, two digits at least.
  std::u16string GetHintKey() const;

  std::u16string name;  // as received
  int32_t category = 0;
  std::vector<uint16_t> itemIds;
  std::vector<IntrusivePtr<ShopGroup>> groups;

 private:
  bool ReadAtDepth(BaseFile& stream, int32_t depth);
};

}  // namespace qlx
