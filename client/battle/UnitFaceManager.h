#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/repository/MultiLayerAnimation.h"
#include "engine/scene/repository/PackedNodeSet.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

class SceneNode;
struct UnitFacePart;

// A figure's facing (0..7) and state: 0 stands, 1 walks, 2 plays the action pose.
struct FacePose {
  int32_t direction = 7;
  int32_t state = 0;
  bool operator==(const FacePose&) const = default;
};

// The walking frames (first, last) of one direction in every figure atlas.
struct FaceFrameRange {
  int32_t first;
  int32_t last;
};

// By direction 0..7; the seven pose frames of a direction follow its last walking frame.
inline constexpr std::array<FaceFrameRange, 8> FaceDirectionFrames = {
    {{82, 87}, {67, 74}, {95, 100}, {15, 20}, {54, 59}, {0, 7}, {41, 46}, {28, 33}}};

// Draws a unit's figure: composes the outfit's face elements and the worn weapon and armour into 27
// image layers and writes the current frame of its pose into the output node.
class UnitFaceManager : public UnitFaceComposer {
 public:
  static constexpr int32_t kImageLayers = 27;
  static constexpr int64_t kWalkFrameMs = 100;
  static constexpr int64_t kActionMs = 500;
  using LayerFilter = std::set<int32_t>;

  // The standing frame of the animation class; -1 for a direction outside 0..7.
  static int32_t StandFrame(int32_t direction, int32_t animationClass);
  // The action pose frame of the animation class; -1 for a direction outside 0..7.
  static int32_t ActionFrame(int32_t direction, int32_t animationClass);

  UnitFaceManager(const UnitOutfit& outfit, bool male);
  ~UnitFaceManager() override;

  // Composes the outfit's layers into a new animation; with a filter only those image layers draw.
  void Rebuild(const LayerFilter* filter);
  // Recomposes the outfit and adds the first weapon with its upgrades and the armour.
  void SetFace(const UnitEquipmentSummary& equipment) override;
  // Adds one item's picture to the current animation; true when a layer changed.
  bool FillSlot(uint16_t protoId);

  // A direction outside 0..7 is refused with a warning.
  void SetDirection(FacePose pose);
  FacePose GetDirection() const { return pose_; }
  void SetPose(int32_t direction, int32_t state) override;
  // -1: no tint.
  void SetTint(int32_t color) override;
  void SetShadowColor(uint32_t color);
  void SetOutputNode(const IntrusivePtr<SceneNode>& node) override;
  // Advances the pose by Core's game timer and redraws when the frame changes or the figure is dirty.
  void Update(bool withShadow);
  // A step other than 0 draws with the shadow.
  void Update(int32_t step) override;

  void SetStepSounds(bool on) { stepSounds_ = on; }
  int32_t GetFrame() const { return frame_; }
  int64_t GetStateStart() const { return stateStart_; }
  int32_t GetAnimationClass() const { return animationClass_; }
  bool IsDirty() const { return dirty_; }
  const IntrusivePtr<MultiLayerAnimation>& GetAnimation() const { return animation_; }
  const IntrusivePtr<SceneNode>& GetOutputNode() const { return outputNode_; }
  const UnitEquipmentSummary& GetEquipment() const { return equipment_; }

 private:
  void ApplyPart(int32_t outfitLayer, const UnitFacePart& part, std::vector<std::array<int32_t, 2>>& swaps);
  IntrusivePtr<PackedNodeSet> ShortHairFor(int32_t outfitLayer) const;
  void Redraw(bool withShadow);

  UnitEquipmentSummary equipment_{};
  FacePose pose_{};
  bool male_ = true;
  bool stepSounds_ = true;
  UnitOutfit outfit_;
  IntrusivePtr<MultiLayerAnimation> animation_;
  IntrusivePtr<SceneNode> outputNode_;
  std::array<IntrusivePtr<PackedNodeSet>, kImageLayers> sources_{};
  std::array<bool, kImageLayers> blocked_{};
  std::array<bool, kImageLayers> locked_{};
  int32_t frame_ = -1;
  int64_t stateStart_ = 0;
  int32_t animationClass_ = 0;
  int32_t tint_ = -1;
  uint32_t shadowColor_ = 0xFF000000u;
  bool dirty_ = true;
};

}  // namespace qlx
