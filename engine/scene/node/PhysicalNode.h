#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/node/KeyframeNode.h"

namespace qlx {

// A node that moves by its velocity, constant accelerations and roaming.
class PhysicalNode : public KeyframeNode {
 public:
  static constexpr Kind kKind = Kind::kPhysical;

  PhysicalNode() { SetKind(kKind); }
  PhysicalNode(const PhysicalNode& other);
  ~PhysicalNode() override { SetKind(KeyframeNode::kKind); }

  void Update() override;
  IntrusivePtr<HierarchyNode> Clone(bool withEmitter) const override;

  void SetVelocity(const Vector3f& velocity) { velocity_ = velocity; }
  const Vector3f& GetVelocity() const { return velocity_; }
  // Replaces the first constant acceleration, or adds one when there is none.
  void SetAcceleration(const Vector3f& acceleration);
  void AddAcceleration(const Vector3f& acceleration) { accelerations_.push_back(acceleration); }
  Vector3f GetFirstAcceleration() const;
  const std::vector<Vector3f>& GetAccelerations() const { return accelerations_; }
  // −1 none, 0 steady turning by value rad/s, 1 wobbling by up to value rad once a second.
  void SetRoaming(int32_t roamtype, float roamvalue);
  int32_t GetRoamType() const { return roamtype_; }
  float GetRoamValue() const { return roamvalue_; }
  int64_t GetLastPhysicsTime() const { return lastPhysicsTime_; }

 private:
  Vector3f velocity_;
  int64_t lastPhysicsTime_ = 0;
  int32_t roamtype_ = -1;
  float roamvalue_ = 0.0f;
  std::vector<Vector3f> accelerations_;
};

}  // namespace qlx
