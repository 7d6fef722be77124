#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class LayerOrderListItem;

// Orders by frame index, the largest first.
struct LayerOrderLater {
  bool operator()(const IntrusivePtr<LayerOrderListItem>& a, const IntrusivePtr<LayerOrderListItem>& b) const;
};

// The layer orders of an animation, at most one per frame index, the largest frame index first.
using LayerOrderList = std::set<IntrusivePtr<LayerOrderListItem>, LayerOrderLater>;

// The drawing order of the layers from a frame on: layer indices from back to front.
class LayerOrderListItem : public Counted {
 public:
  LayerOrderListItem(int32_t frameIndex, std::vector<int32_t> order);
  ~LayerOrderListItem() override;

  // The orders of a "multilayerorder" file; empty, with a warning, when the file cannot be used.
  static LayerOrderList LoadList(const std::string& path);

  int32_t GetFrameIndex() const { return frameIndex_; }
  const std::vector<int32_t>& GetOrder() const { return order_; }

 private:
  int32_t frameIndex_ = 0;
  std::vector<int32_t> order_;
};

}  // namespace qlx
