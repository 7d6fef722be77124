#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PlayerTag.h"

namespace qlx {

// A list of tags in stream order.
class PlayerTagList {
 public:
  // The n-th tag, or null when n is negative or not below the count.
  IntrusivePtr<PlayerTag> At(int32_t n) const;
  size_t Size() const { return items.size(); }
  bool Empty() const { return items.empty(); }

  std::vector<IntrusivePtr<PlayerTag>> items;
};

}  // namespace qlx
