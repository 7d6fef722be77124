#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/MovementTarget.h"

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
  void AddAcceleration(const Vector3f& acceleration) { Motion().accelerations.push_back(acceleration); }
  Vector3f GetFirstAcceleration() const;
  const std::vector<Vector3f>& GetAccelerations() const;
  // −1 none, 0 steady turning by value rad/s, 1 wobbling by up to value rad once a second.
  void SetRoaming(int32_t roamtype, float roamvalue);
  int32_t GetRoamType() const { return motion_ != nullptr ? motion_->roamtype : -1; }
  float GetRoamValue() const { return motion_ != nullptr ? motion_->roamvalue : 0.0f; }
  int64_t GetLastPhysicsTime() const { return lastPhysicsTime_; }

  // The node steers towards the front target, turning without changing its planar speed, and drops it
  // once within twice its tightest turn (1 px from rest); a target without a positive steering is dropped.
  void SetMovementTargets(std::vector<MovementTarget> targets) { Motion().targets = std::move(targets); }
  void AddMovementTarget(const MovementTarget& target) { Motion().targets.push_back(target); }
  void ClearMovementTargets();
  const std::vector<MovementTarget>& GetMovementTargets() const;

 private:
  // Accelerations and roaming, kept out of line: most nodes have neither.
  struct MotionState {
    std::vector<Vector3f> accelerations;
    int32_t roamtype = -1;
    float roamvalue = 0.0f;
    std::vector<MovementTarget> targets;
  };

  // Turns v towards the front target over dt seconds.
  void SteerTowardsTarget(Vector3f& v, const Vector3f& p, float dt);

  MotionState& Motion();

  Vector3f velocity_;
  int64_t lastPhysicsTime_ = 0;
  std::unique_ptr<MotionState> motion_;
};

}  // namespace qlx
