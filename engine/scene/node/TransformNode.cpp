/*
 * Keeps a node's local position, rotation and scale together with the world values composed from
 * them down the tree. Each setter stores a local value and, when asked to notify, calls
 * UpdateWorldTransform(), which reads the parent's world values and then descends into the
 * children. Adding or removing children recomposes the subtrees concerned, because their parent
 * has changed. The draw order has to be told before a value it sorts by changes, so the resort
 * calls stand ahead of the assignments.
 */
#include "engine/scene/node/TransformNode.h"

#include <cmath>

namespace qlx {

TransformNode::TransformNode(const TransformNode& other)
    : HierarchyNode(other),
      position_(other.position_),
      rotation_(other.rotation_),
      scale_(other.scale_),
      worldPosition_(other.worldPosition_),
      worldRotation_(other.worldRotation_),
      worldScale_(other.worldScale_),
      sizeScale_(other.sizeScale_) {
  // The base constructor has already run, so this sets the kind to that of the class now being
  // built.
  SetKind(kKind);
}

void TransformNode::UpdateWorldTransformOf(HierarchyNode* node) {
  if (auto* transform = NodeCast<TransformNode>(node)) transform->UpdateWorldTransform();
}

bool TransformNode::AddChild(const IntrusivePtr<HierarchyNode>& child) {
  if (!HierarchyNode::AddChild(child)) return false;
  // The child's world z changes with its new parent: it leaves the draw order under its old key first.
  if (child->IsRegistered()) ResortNode(child.get(), true);
  UpdateWorldTransformOf(child.get());
  return true;
}

bool TransformNode::RemoveChild(const IntrusivePtr<HierarchyNode>& child, bool unregister) {
  // The argument may refer to the pointer stored in the child list; this reference keeps the node
  // alive once the list lets go of it.
  const IntrusivePtr<HierarchyNode> keep = child;
  if (!HierarchyNode::RemoveChild(keep, unregister)) return false;
  if (keep->IsRegistered()) ResortNode(keep.get(), true);
  UpdateWorldTransformOf(keep.get());
  return true;
}

void TransformNode::RemoveAllChildren() {
  // Taken before the removal, since afterwards the list no longer names the nodes to recompose.
  const auto former = ChildSnapshot();
  HierarchyNode::RemoveAllChildren();
  for (const auto& child : former) UpdateWorldTransformOf(child.get());
}

void TransformNode::SetPosition(const Vector3f& position, bool notify) {
  if (position == position_) return;
  // Only z matters here: moving in x or y leaves the draw order alone. The call must come before
  // the assignment, while the old key still holds.
  if (position.z != position_.z) Resort(true);
  position_ = position;
  // With notify false the world values stay as they were until UpdateWorldTransform() next runs
  // here, so several setters can share one pass.
  if (notify) UpdateWorldTransform();
}

void TransformNode::SetRotation(float rotation, bool notify) {
  if (rotation == rotation_) return;
  Resort(true);
  rotation_ = rotation;
  if (notify) UpdateWorldTransform();
}

void TransformNode::SetScale(const Vector2f& scale, bool notify) {
  if (scale == scale_) return;
  Resort(true);
  scale_ = scale;
  if (notify) UpdateWorldTransform();
}

void TransformNode::UpdateWorldTransform() {
  Vector3f parentPosition;
  float parentRotation = 0.0f;
  Vector2f parentScale(1.0f, 1.0f);
  if (const auto* parent = NodeCast<TransformNode>(GetParentNode())) {
    parentPosition = parent->worldPosition_;
    parentRotation = parent->worldRotation_;
    parentScale = parent->worldScale_;
  }
  // The parent's scale applies first, then its rotation in radians, then its position. With a
  // parent at (10, 0), turned by pi/2 and scaled by 2, local (3, 0) gives a = 6 and b = 0, hence
  // world (10, 6).
  const float a = position_.x * parentScale.x;
  const float b = position_.y * parentScale.y;
  const float c = std::cos(parentRotation);
  const float s = std::sin(parentRotation);
  worldPosition_ = Vector3f(parentPosition.x + a * c - b * s, parentPosition.y + a * s + b * c,
                            parentPosition.z + position_.z);
  worldRotation_ = parentRotation + rotation_;
  // The node's own scale doesn't move the node itself; it reaches the positions and scales of its
  // children through this product.
  worldScale_ = Vector2f(scale_.x * parentScale.x, scale_.y * parentScale.y);
  if (GetChildren() == nullptr) return;
  for (const auto& child : GetChildren()->nodes) UpdateWorldTransformOf(child.get());
}

}  // namespace qlx
