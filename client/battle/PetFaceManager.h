#pragma once

#include <cstdint>

#include "client/battle/UnitFaceManager.h"
#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class MultiLayerAnimation;
class SceneNode;
class UnitFaceElement;

// Draws a pet's figure: one face element on the unit frame table. States: 0 stand, 1 walk, 2..4 the three
// actions.
class PetFaceManager : public Counted {
 public:
  static constexpr int64_t kWalkFrameMs = 60;
  static constexpr int64_t kActionFrameMs = 200;
  static constexpr int64_t kActionMs = 600;

  // The first of the two frames of action i (0..2) in the direction; -1 for a direction outside 0..7.
  static int32_t ActionFrame(int32_t direction, int32_t action);

  explicit PetFaceManager(uint16_t faceId);
  ~PetFaceManager() override;

  // A direction outside 0..7 is refused with a warning.
  void SetDirection(FacePose pose);
  FacePose GetDirection() const { return pose_; }
  void SetOutputNode(const IntrusivePtr<SceneNode>& node);
  // Advances the pose by Core's game timer and redraws when the frame changes or the figure is dirty.
  void Update(bool withShadow);

  int32_t GetFrame() const { return frame_; }
  int64_t GetStateStart() const { return stateStart_; }
  bool IsDirty() const { return dirty_; }
  const IntrusivePtr<MultiLayerAnimation>& GetAnimation() const { return animation_; }

 private:
  void Redraw(bool withShadow);

  FacePose pose_{};
  IntrusivePtr<UnitFaceElement> element_;
  int64_t stateStart_ = 0;
  bool dirty_ = true;
  uint32_t shadowColor_ = 0xFF000000u;
  int32_t frame_ = 0;
  IntrusivePtr<MultiLayerAnimation> animation_;
  IntrusivePtr<SceneNode> outputNode_;
};

}  // namespace qlx
