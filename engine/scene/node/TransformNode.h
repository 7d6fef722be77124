/*
 * Declares the node layer that holds local and world transforms side by side. Callers change the
 * local values through setters and read the world values, which are only as fresh as the last
 * UpdateWorldTransform() on the node.
 */
#pragma once

#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "engine/scene/node/HierarchyNode.h"

namespace qlx {

// A node with local position, rotation and scale and their composition with every ancestor.
class TransformNode : public HierarchyNode {
 public:
  static constexpr Kind kKind = Kind::kTransform;

  TransformNode() { SetKind(kKind); }
  TransformNode(const TransformNode& other);
  // The base destructor runs next, when the transform members are gone; the kind steps back so
  // that the node no longer passes for a TransformNode.
  ~TransformNode() override { SetKind(HierarchyNode::kKind); }

  bool AddChild(const IntrusivePtr<HierarchyNode>& child) override;
  bool RemoveChild(const IntrusivePtr<HierarchyNode>& child, bool unregister) override;
  void RemoveAllChildren() override;

  void SetPosition(const Vector3f& position, bool notify);
  void SetPositionXYZ(float x, float y, float z) { SetPosition(Vector3f(x, y, z), true); }
  void SetRotation(float rotation, bool notify);
  void SetScale(const Vector2f& scale, bool notify);
  void SetUniformScale(float s) { SetScale(Vector2f(s, s), true); }
  void SetScaleXY(float sx, float sy) { SetScale(Vector2f(sx, sy), true); }
  // Needs no recomposition: the size scale belongs to this node alone and isn't passed on to
  // children.
  void SetSizeScale(const Vector2f& sizeScale) { sizeScale_ = sizeScale; }

  // The pointer leads to the live member: it shows later changes and is valid only as long as the
  // node exists.
  const Vector3f* GetPosition() const { return &position_; }
  const float* GetRotation() const { return &rotation_; }
  const Vector2f* GetScale() const { return &scale_; }
  const Vector3f* GetWorldPosition() const { return &worldPosition_; }
  float GetWorldRotation() const { return worldRotation_; }
  const Vector2f& GetWorldScale() const { return worldScale_; }
  const Vector2f& GetSizeScale() const { return sizeScale_; }

  // Composes the local transform with the parent's world transform, then does every child.
  void UpdateWorldTransform();

 protected:
  static void UpdateWorldTransformOf(HierarchyNode* node);

 private:
  Vector3f position_;
  float rotation_ = 0.0f;
  Vector2f scale_{1.0f, 1.0f};
  Vector3f worldPosition_;
  float worldRotation_ = 0.0f;
  Vector2f worldScale_{1.0f, 1.0f};
  // Factor for the node's own quad, kept apart from scale_ so that children aren't stretched with
  // it.
  Vector2f sizeScale_{1.0f, 1.0f};
};

}  // namespace qlx
