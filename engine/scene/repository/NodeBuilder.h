/*
 * Offers a builder whose thickness and joint settings persist between calls: they shape the lines
 * made afterwards and leave nodes already returned as they are. CreateFrame adds its pieces to a
 * given parent, while the other builders return a new node for the caller to place.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

class SceneNode;

// Builds nodes from geometry: frames cut from one corner piece, lines, polylines and outlines.
class NodeBuilder {
 public:
  // Does nothing when the sample or the parent is null. A bgColor of 0 leaves out the background.
  void CreateFrame(const IntrusivePtr<SceneNode>& sample, uint32_t bgColor, float bgWidthAdd,
                   float bgHeightAdd, const IntrusivePtr<SceneNode>& parent, float left, float top,
                   float right, float bottom);
  IntrusivePtr<SceneNode> CreateLine(const Vector3f& a, const Vector3f& b, uint32_t color);
  IntrusivePtr<SceneNode> CreatePolyline(const std::vector<Vector2f>& points, uint32_t color, bool closed);
  // Draws no joints, whatever SetJoints says; an empty list gives a node without children.
  IntrusivePtr<SceneNode> CreateClosedPolyline(const std::vector<Vector3f>& points, uint32_t color);
  IntrusivePtr<SceneNode> CreateRectOutline(const Vector2f& a, const Vector2f& b, uint32_t color);
  IntrusivePtr<SceneNode> CreateBoxOutline(Vector3f a, Vector3f b, uint32_t color);

  void SetLineThickness(float thickness) { lineThickness_ = thickness; }
  void SetJoints(bool on) { joints_ = on; }
  float GetLineThickness() const { return lineThickness_; }

 private:
  float lineThickness_ = 1.0f;
  bool joints_ = true;
};

}  // namespace qlx
