#include "engine/scene/node/PhysicalNode.h"

#include <cmath>
#include <numbers>

namespace qlx {

PhysicalNode::PhysicalNode(const PhysicalNode& other)
    : KeyframeNode(other),
      velocity_(other.velocity_),
      lastPhysicsTime_(other.lastPhysicsTime_),
      roamtype_(other.roamtype_),
      roamvalue_(other.roamvalue_),
      accelerations_(other.accelerations_) {
  SetKind(kKind);
}

IntrusivePtr<HierarchyNode> PhysicalNode::Clone(bool) const {
  IntrusivePtr<PhysicalNode> copy = MakeIntrusive<PhysicalNode>(*this);
  copy->UpdateWorldTransform();
  return copy;
}

void PhysicalNode::Update() {
  const int64_t now = Now();
  if (lastPhysicsTime_ != 0 && lastPhysicsTime_ < now) {
    const float dt = static_cast<float>(now - lastPhysicsTime_) / 1000.0f;
    Vector3f p = *GetPosition();
    Vector3f v = velocity_;
    for (const Vector3f& a : accelerations_) v += a * dt;
    if (roamtype_ == 0) v.RotateXY(roamvalue_ * dt);
    SetVelocity(v);
    if (roamtype_ == 1) {
      // A wobble with a period of one second; the stored velocity keeps its direction.
      const double phase = 2.0 * std::numbers::pi * static_cast<double>(now % 1000) / 1000.0;
      v.RotateXY(roamvalue_ * static_cast<float>(std::sin(phase)));
    }
    p.x += v.x * dt;
    p.y += v.y * dt;
    SetPosition(p, true);
  }
  lastPhysicsTime_ = now;
  KeyframeNode::Update();
}

void PhysicalNode::SetAcceleration(const Vector3f& acceleration) {
  if (accelerations_.empty()) {
    accelerations_.push_back(acceleration);
  } else {
    accelerations_.front() = acceleration;
  }
}

Vector3f PhysicalNode::GetFirstAcceleration() const {
  return accelerations_.empty() ? Vector3f() : accelerations_.front();
}

void PhysicalNode::SetRoaming(int32_t roamtype, float roamvalue) {
  roamtype_ = roamtype;
  roamvalue_ = roamvalue;
}

}  // namespace qlx
