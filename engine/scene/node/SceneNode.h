#pragma once

#include <cstdint>

#include "engine/scene/node/Noise.h"
#include "engine/scene/node/PhysicalNode.h"

namespace qlx {

// The node that code creates: start delay, shake noise, trail and particle emitting on top of the chain.
class SceneNode : public PhysicalNode {
 public:
  static constexpr Kind kKind = Kind::kScene;

  SceneNode();
  SceneNode(const SceneNode& other);
  ~SceneNode() override;

  void Update() override;
  IntrusivePtr<HierarchyNode> Clone(bool withEmitter) const override;
  IntrusivePtr<HierarchyNode> CloneTree(bool withEmitter) const override;
  void ShiftTime(int64_t delta, bool recursive) override;

  // One spawn step of an emitter.
  void SpawnParticles(bool initial);
  // Ends the start delay: a burst of this node and of its direct children.
  void Activate();
  // 0 activates now; deferred queues a copy that is registered and started after the delay; else the node
  // waits and lives longer.
  void SetStartDelay(int64_t ms, bool deferred);
  void SetNoise(bool enable, int64_t start, int64_t end, int64_t period, const Vector3f& positionAmplitude,
                const Vector2f& scaleAmplitude);
  // Adds the node as a child stretched toward the target, or removes the trail with null.
  void SetTrail(const IntrusivePtr<SceneNode>& node, const Vector3f& target, float length);
  void SetTrailTarget(const Vector3f& target) { trailTarget_ = target; }
  void UpdateTrail();
  // Makes the subtree a particle template: dormant (unless an emitter) with hidden children.
  void MakeTemplate();

  void SetRotateToDirection(bool on) { rotatetodirection_ = on; }
  bool GetRotateToDirection() const { return rotatetodirection_; }
  int64_t GetActivationTime() const { return activationTime_; }
  const IntrusivePtr<Noise>& GetNoise() const { return noise_; }
  const IntrusivePtr<SceneNode>& GetTrail() const { return trail_; }
  float GetTrailLength() const { return trailLength_; }
  const Vector3f& GetTrailTarget() const { return trailTarget_; }
  bool IsDormant() const { return dormant_; }
  void SetDormant(bool dormant) { dormant_ = dormant; }

 private:
  void UpdateNoise(int64_t now);
  void SpawnParticle(int64_t now);

  bool rotatetodirection_ = false;
  int64_t activationTime_ = 0;
  IntrusivePtr<Noise> noise_;
  IntrusivePtr<SceneNode> trail_;
  float trailLength_ = 0.0f;
  Vector3f trailTarget_;
  bool dormant_ = false;
};

}  // namespace qlx
