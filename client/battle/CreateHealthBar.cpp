/*
 * Builds a gauge from three flat parts under one root: frame, background and fill, each a step
 * further in z so that they do not share a depth. Size and colour are fixed at creation, so a
 * changed fraction needs a new node.
 */
#include "client/battle/CreateHealthBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"

namespace qlx {

namespace {

constexpr uint32_t kBarFrameColor = 0xFF1FB013u;
constexpr uint32_t kBarBackgroundColor = 0xFF000000u;
constexpr uint32_t kBarLowColor = 0xFFFF3300u;
constexpr uint32_t kBarMiddleColor = 0xFFFFFF00u;
constexpr uint32_t kBarHighColor = 0xFFBFF354u;

IntrusivePtr<SceneNode> BarPart(const VisualProperties& properties, uint32_t color, float x, float z) {
  auto node = MakeIntrusive<SceneNode>();
  // Works on a copy, so the caller's properties keep their colour.
  VisualProperties coloured = properties;
  coloured.SetColor(color);
  node->SetVisualProperties(coloured);
  node->SetPosition(Vector3f(x, 0.0f, z), true);
  return node;
}

}  // namespace

IntrusivePtr<SceneNode> CreateHealthBar(bool horizontal, float length, float thickness, float fraction) {
  // NaN counts as empty, never as a NaN-sized fill.
  const float f = (std::isnan(fraction) || fraction < 0.0f) ? 0.0f : std::min(fraction, 1.0f);
  auto root = MakeIntrusive<SceneNode>();
  root->AddChild(
      BarPart(VisualProperties(length + 2.0f, thickness + 2.0f, -1.0f, -1.0f), kBarFrameColor, 0.0f, -10.0f));
  root->AddChild(
      BarPart(VisualProperties(length, thickness, -1.0f, -1.0f), kBarBackgroundColor, 0.0f, -10.1f));
  VisualProperties fill(f * length, thickness, -1.0f, -1.0f);
  // Anchored at its left edge and placed at -length / 2, the fill grows rightwards from the bar's
  // end. Length 100 at 0.3 gives a red fill from -50 to -20.
  fill.anchorx = 0.0f;
  const uint32_t color = f < 0.33f ? kBarLowColor : (f < 0.66f ? kBarMiddleColor : kBarHighColor);
  root->AddChild(BarPart(fill, color, -length / 2.0f, -10.2f));
  // Turning the root turns all three parts together, so their offsets are the same for both
  // directions.
  if (!horizontal) root->SetRotation(-std::numbers::pi_v<float> / 2.0f, true);
  return root;
}

}  // namespace qlx
