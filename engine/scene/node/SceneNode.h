#pragma once

#include <cstdint>
#include <memory>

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
  void SetTrailTarget(const Vector3f& target) { Effects().trailTarget = target; }
  void UpdateTrail();
  // Makes the subtree a particle template: dormant (unless an emitter) with hidden children.
  void MakeTemplate();

  void SetRotateToDirection(bool on) { rotatetodirection_ = on; }
  bool GetRotateToDirection() const { return rotatetodirection_; }
  int64_t GetActivationTime() const { return effects_ != nullptr ? effects_->activationTime : 0; }
  const IntrusivePtr<Noise>& GetNoise() const;
  const IntrusivePtr<SceneNode>& GetTrail() const;
  float GetTrailLength() const { return effects_ != nullptr ? effects_->trailLength : 0.0f; }
  const Vector3f& GetTrailTarget() const;
  bool IsDormant() const { return dormant_; }
  void SetDormant(bool dormant) { dormant_ = dormant; }
  // A line of text that met a tab stop on what it had already laid, so the text after it moved on.
  void SetTabStopPassed(bool passed) { tabStopPassed_ = passed; }
  bool IsTabStopPassed() const { return tabStopPassed_; }

 private:
  // Start delay, noise and trail, kept out of line: most nodes have none of them.
  struct EffectState {
    int64_t activationTime = 0;
    IntrusivePtr<Noise> noise;
    IntrusivePtr<SceneNode> trail;
    float trailLength = 0.0f;
    Vector3f trailTarget;
  };

  EffectState& Effects();
  void UpdateNoise(int64_t now);
  void SpawnParticle(int64_t now);

  std::unique_ptr<EffectState> effects_;
  bool rotatetodirection_ = false;
  bool dormant_ = false;
  bool tabStopPassed_ = false;
};

}  // namespace qlx
