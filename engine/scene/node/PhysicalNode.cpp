/*
 * Moves a node by the time elapsed between two updates. Each step changes the velocity by
 * accelerations, steady turning and steering, stores it, and then moves the position with the new
 * velocity. The rarer settings live in a motion state that setters create through Motion(), while
 * getters report defaults without creating it.
 */
#include "engine/scene/node/PhysicalNode.h"

#include <cmath>
#include <numbers>

namespace qlx {

PhysicalNode::PhysicalNode(const PhysicalNode& other)
    : KeyframeNode(other), velocity_(other.velocity_), lastPhysicsTime_(other.lastPhysicsTime_) {
  SetKind(kKind);
  // A deep copy: targets dropped by one node stay in the list of the other.
  if (other.motion_ != nullptr) motion_ = std::make_unique<MotionState>(*other.motion_);
}

PhysicalNode::MotionState& PhysicalNode::Motion() {
  if (motion_ == nullptr) motion_ = std::make_unique<MotionState>();
  return *motion_;
}

const std::vector<Vector3f>& PhysicalNode::GetAccelerations() const {
  static const std::vector<Vector3f> kNone;
  return motion_ != nullptr ? motion_->accelerations : kNone;
}

const std::vector<MovementTarget>& PhysicalNode::GetMovementTargets() const {
  static const std::vector<MovementTarget> kNone;
  return motion_ != nullptr ? motion_->targets : kNone;
}

void PhysicalNode::ClearMovementTargets() {
  if (motion_ != nullptr) motion_->targets.clear();
}

// Needs an existing motion state with at least one target, which Update checks before the call.
void PhysicalNode::SteerTowardsTarget(Vector3f& v, const Vector3f& p, float dt) {
  std::vector<MovementTarget>& targets = motion_->targets;
  MovementTarget& target = targets.front();
  // The finite check also catches NaN, which the comparison with 0 would let through.
  if (!std::isfinite(target.steering) || target.steering <= 0.0f) {
    targets.erase(targets.begin());
    return;
  }
  Vector3f d(target.point.x - p.x, target.point.y - p.y, 0.0f);
  const float speed = Vector3f(v.x, v.y, 0.0f).Length();
  // At speed v the tightest turn has the radius v²/steering, so a closer point might be circled
  // forever. Speed 100 with steering 200 gives a reach of 2 · 10000 / 200 = 100 px.
  const float reach = speed > 0.0f ? 2.0f * speed * speed / target.steering : 1.0f;
  if (d.Length() <= reach) {
    target.reached = 1;
    targets.erase(targets.begin());
    return;
  }
  d.Normalize();
  v.x += d.x * target.steering * dt;
  v.y += d.y * target.steering * dt;
  // Scaling back keeps the speed: (100, 0) pushed to (100, 20) becomes about (98, 20). A node at
  // rest skips this, or it would be set back to speed 0 and never start.
  if (speed > 0.0f) {
    Vector3f planar(v.x, v.y, 0.0f);
    planar.SetLength(speed);
    v.x = planar.x;
    v.y = planar.y;
  }
}

IntrusivePtr<HierarchyNode> PhysicalNode::Clone(bool) const {
  IntrusivePtr<PhysicalNode> copy = MakeIntrusive<PhysicalNode>(*this);
  copy->UpdateWorldTransform();
  return copy;
}

void PhysicalNode::Update() {
  const int64_t now = Now();
  // Without planar velocity or motion state the node stays where it is: its position is not read.
  const bool moves = motion_ != nullptr || velocity_.x != 0.0f || velocity_.y != 0.0f;
  // The first update only records the time, since there is no earlier one to measure from; a clock
  // that has not advanced moves nothing.
  if (moves && lastPhysicsTime_ != 0 && lastPhysicsTime_ < now) {
    const float dt = static_cast<float>(now - lastPhysicsTime_) / 1000.0f;
    Vector3f p = *GetPosition();
    Vector3f v = velocity_;
    const MotionState* motion = motion_.get();
    if (motion != nullptr) {
      for (const Vector3f& a : motion->accelerations) v += a * dt;
      if (motion->roamtype == 0) v.RotateXY(motion->roamvalue * dt);
      if (dt > 0.0f && !motion->targets.empty()) SteerTowardsTarget(v, p, dt);
    }
    // Stored before the wobble, which turns only the local copy used for this step.
    SetVelocity(v);
    if (motion != nullptr && motion->roamtype == 1) {
      // A wobble with a period of one second; the stored velocity keeps its direction.
      const double phase = 2.0 * std::numbers::pi * static_cast<double>(now % 1000) / 1000.0;
      v.RotateXY(motion->roamvalue * static_cast<float>(std::sin(phase)));
    }
    p.x += v.x * dt;
    p.y += v.y * dt;
    SetPosition(p, true);
  }
  // Recorded for resting nodes too, so that a velocity set later does not make the node jump by
  // the whole time it stood still.
  lastPhysicsTime_ = now;
  KeyframeNode::Update();
}

void PhysicalNode::SetAcceleration(const Vector3f& acceleration) {
  std::vector<Vector3f>& accelerations = Motion().accelerations;
  if (accelerations.empty()) {
    accelerations.push_back(acceleration);
  } else {
    accelerations.front() = acceleration;
  }
}

Vector3f PhysicalNode::GetFirstAcceleration() const {
  const std::vector<Vector3f>& accelerations = GetAccelerations();
  return accelerations.empty() ? Vector3f() : accelerations.front();
}

// A negative zero still creates the state, so that GetRoamValue returns it with its sign.
void PhysicalNode::SetRoaming(int32_t roamtype, float roamvalue) {
  // No roaming on a node without the motion state is what it has already.
  if (motion_ == nullptr && roamtype == -1 && roamvalue == 0.0f && !std::signbit(roamvalue)) return;
  MotionState& motion = Motion();
  motion.roamtype = roamtype;
  motion.roamvalue = roamvalue;
}

}  // namespace qlx
