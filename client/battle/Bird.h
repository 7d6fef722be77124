/*
 * Declares a bird that owns its scene nodes and its own timers for wandering, flapping and
 * calling. The owner sends it off with FlyTo, asks IsWanderDue when to do so again, and calls
 * Update regularly; the bird never picks a new target itself.
 */
#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

class SceneNode;
struct BirdKindInfo;

// One decorative bird with its shadow, flying over the battle map view on the game clock.
class Bird : public Counted {
 public:
  static constexpr const char* kNodeFile = "/-object/effect/birdanimation.xml";
  static constexpr int32_t kBirdLayer = 6;
  static constexpr int32_t kShadowLayer = 3;
  static constexpr uint32_t kShadowColor = 0x20404040u;
  static constexpr float kBirdZ = -100.0f;
  // Update returns early until this much game time has passed since its last full run.
  static constexpr int64_t kUpdateMs = 50;
  static constexpr int64_t kMinFlapMs = 2000;
  static constexpr int32_t kScaredWanderMs = 5000;
  static constexpr int64_t kBobPhaseMs = 777;

  // kind 0..5 (clamped); serial: the spawn order, which sets the bird's bobbing phase.
  Bird(int32_t kind, CellPoint cell, int32_t serial);
  ~Bird() override;
  // A copy would share the root node, and the first of the two to be destroyed would expire it for
  // both.
  Bird(const Bird&) = delete;
  Bird& operator=(const Bird&) = delete;

  CellPoint GetCell() const;
  bool CanBeScaredBy(int32_t level) const;
  bool IsAttracted() const;
  bool IsWanderDue() const;
  void FlyTo(CellPoint cell, bool scared);
  void Update();

  int32_t GetKind() const { return kind_; }
  int64_t GetFlapTime() const { return flapTime_; }
  int64_t GetNextWander() const { return nextWander_; }
  int64_t GetNextCall() const { return nextCall_; }
  const Vector3f& GetStartPosition() const { return startPosition_; }
  const IntrusivePtr<SceneNode>& GetBirdNode() const { return birdNode_; }
  const IntrusivePtr<SceneNode>& GetShadowNode() const { return shadowNode_; }
  const IntrusivePtr<SceneNode>& GetRootNode() const { return rootNode_; }
  // Whether the wings beat (the sprites' animation plays).
  bool IsFlapping() const;

 private:
  const BirdKindInfo& Info() const;
  void SetFlapping(bool on);

  // Indexes BirdKindInfos without a further check, so it must stay within the range the
  // constructor clamps it to.
  int32_t kind_ = 0;
  int64_t lastUpdate_ = 0;
  // While gliding, the time the glide ends; while flapping, the time from which kMinFlapMs is
  // counted.
  int64_t flapTime_ = 0;
  int64_t nextWander_ = 0;
  int64_t nextCall_ = 0;
  Vector3f startPosition_;
  // The two sprites are null when their node could not be created, so they are tested before use;
  // the root is made by the constructor in every case.
  IntrusivePtr<SceneNode> birdNode_;
  IntrusivePtr<SceneNode> shadowNode_;
  IntrusivePtr<SceneNode> rootNode_;
  int64_t bobPhase_ = 0;
};

}  // namespace qlx
