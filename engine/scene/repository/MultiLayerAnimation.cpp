/*
 * Builds the picture of one frame from a stack of layers. BuildFrame asks FindOrder for the layer
 * order in force at the frame, creates each listed layer's node for that frame and adds it to a
 * new root at a depth given by its place in the order. Layers can be swapped at run time without
 * touching the orders.
 */
#include "engine/scene/repository/MultiLayerAnimation.h"

#include "engine/core/log/LogLine.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/PackedNodeSet.h"

namespace qlx {

MultiLayerAnimation::MultiLayerAnimation(const std::vector<IntrusivePtr<PackedNodeSet>>& layers,
                                         const LayerOrderList* orders, float depthStep)
    : depthStep_(depthStep) {
  SetLayers(layers);
  if (orders != nullptr) orders_ = *orders;
}

MultiLayerAnimation::~MultiLayerAnimation() = default;

bool MultiLayerAnimation::SetLayers(const std::vector<IntrusivePtr<PackedNodeSet>>& layers) {
  layers_ = layers;
  frameCount_ = 0;
  if (layers_.empty()) return false;
  for (const auto& layer : layers_) {
    if (layer == nullptr) continue;
    const int32_t count = layer->GetCount();
    // Zero stands for no count yet, so the first non-null layer with frames sets the count the
    // others are compared with.
    if (frameCount_ == 0) {
      frameCount_ = count;
    } else if (count != frameCount_) {
      LogLine(LogLevel::Warning) << "MultiLayerAnimation: layers have different frame count";
      // The new layers are already stored at this point and stay in place despite the false
      // result.
      return false;
    }
  }
  return true;
}

bool MultiLayerAnimation::SetLayer(int32_t index, const IntrusivePtr<PackedNodeSet>& layer) {
  if (index < 0 || index >= static_cast<int32_t>(layers_.size())) return false;
  layers_[static_cast<size_t>(index)] = layer;
  return true;
}

IntrusivePtr<PackedNodeSet> MultiLayerAnimation::GetLayer(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(layers_.size())) return nullptr;
  return layers_[static_cast<size_t>(index)];
}

IntrusivePtr<LayerOrderListItem> MultiLayerAnimation::FindOrder(int32_t frame) const {
  // The list runs from the largest index down, so the first match is the latest order begun: with
  // orders at 20, 10 and 0, frame 15 gets the one at 10.
  for (const auto& order : orders_) {
    if (order->GetFrameIndex() <= frame) return order;
  }
  return nullptr;
}

IntrusivePtr<SceneNode> MultiLayerAnimation::BuildFrame(int32_t frame) const {
  auto root = MakeIntrusive<SceneNode>();
  root->SetVivid(true);
  const IntrusivePtr<LayerOrderListItem> order = FindOrder(frame);
  const auto layerCount = static_cast<int32_t>(layers_.size());
  // An order may list fewer layers than there are; those it leaves out are not drawn in this
  // frame.
  const int32_t positions = order != nullptr ? static_cast<int32_t>(order->GetOrder().size()) : layerCount;
  for (int32_t i = 0; i < positions; ++i) {
    const int32_t k = order != nullptr ? order->GetOrder()[static_cast<size_t>(i)] : i;
    if (k < 0 || k >= layerCount) {
      LogLine(LogLevel::Warning) << "MultiLayerAnimation: invalid layer index: " << k;
      continue;
    }
    const IntrusivePtr<PackedNodeSet>& layer = layers_[static_cast<size_t>(k)];
    if (layer == nullptr) continue;
    IntrusivePtr<SceneNode> child = layer->CreateNode(frame);
    if (child == nullptr) continue;
    // Depth follows the place i, not the layer index k. A skipped place leaves its gap, so the
    // third place sits at twice the step even when the second drew nothing.
    child->SetPositionXYZ(0.0f, 0.0f, static_cast<float>(i) * depthStep_);
    child->SetVivid(true);
    root->AddChild(IntrusivePtr<HierarchyNode>(child.get()));
  }
  return root;
}

}  // namespace qlx
