#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/repository/LayerOrderListItem.h"

namespace qlx {

class PackedNodeSet;
class SceneNode;

// A picture composed of image layers with the same frames, stacked per frame in the frame's layer order
// with a fixed depth step between consecutive layers.
class MultiLayerAnimation : public Counted {
 public:
  // Null layers draw nothing; without orders every frame uses the natural order 0, 1, 2, ...
  MultiLayerAnimation(const std::vector<IntrusivePtr<PackedNodeSet>>& layers, const LayerOrderList* orders,
                      float depthStep);
  ~MultiLayerAnimation() override;

  // Replaces the layers; false for none and when their frame counts differ (the first count is kept).
  bool SetLayers(const std::vector<IntrusivePtr<PackedNodeSet>>& layers);
  // A new node holding the frame of each layer in the frame's order.
  IntrusivePtr<SceneNode> BuildFrame(int32_t frame) const;
  // The order that applies to the frame, or null for the natural order.
  IntrusivePtr<LayerOrderListItem> FindOrder(int32_t frame) const;

  // Replaces one layer in place (null clears it); the frame count stays. False for an index outside the list.
  bool SetLayer(int32_t index, const IntrusivePtr<PackedNodeSet>& layer);
  // The layer at the index, or null (also outside the list).
  IntrusivePtr<PackedNodeSet> GetLayer(int32_t index) const;

  int32_t GetFrameCount() const { return frameCount_; }
  const std::vector<IntrusivePtr<PackedNodeSet>>& GetLayers() const { return layers_; }

 private:
  std::vector<IntrusivePtr<PackedNodeSet>> layers_;
  float depthStep_ = 0.0f;
  int32_t frameCount_ = 0;
  LayerOrderList orders_;
};

}  // namespace qlx
