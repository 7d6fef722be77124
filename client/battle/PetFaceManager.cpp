/*
 * Animates a pet's figure by choosing a frame number from its pose and the game timer. The
 * constructor gathers the face's image layers into one animation, SetDirection and SetOutputNode
 * record changes, and Update picks the frame and draws it through Redraw. Update must be called
 * repeatedly, and it does nothing until there is both an output node and an animation.
 */
#include "client/battle/PetFaceManager.h"

#include <algorithm>
#include <vector>

#include "client/battle/FigureFrame.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/MultiLayerAnimation.h"
#include "engine/scene/repository/PackedNodeRepository.h"
#include "engine/scene/repository/PackedNodeSet.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

constexpr float kPetDepthStep = -0.01f;

int64_t PetFaceGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

}  // namespace

// Each action has two frames, placed after the walk frames and the single standing frame at last +
// 1. If last is 10, action 0 starts at 12 and action 1 at 14.
int32_t PetFaceManager::ActionFrame(int32_t direction, int32_t action) {
  if (direction < 0 || direction > 7) return -1;
  return FaceDirectionFrames[static_cast<size_t>(direction)].last + 2 * action + 2;
}

PetFaceManager::PetFaceManager(uint16_t faceId) {
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  element_ = repository.Find(faceId);
  if (!element_ || element_->parts.empty()) {
    LogLine(LogLevel::Warning) << "AnimalFaceStateFrame: invalid faceid: " << faceId;
    return;
  }
  std::vector<IntrusivePtr<PackedNodeSet>> layers(UnitFaceManager::kImageLayers);
  const IntrusivePtr<PackedNodeRepository>& sets = repository.GetPackedNodes();
  for (const UnitFacePart& part : element_->parts) {
    if (part.type < 0 || part.type >= UnitFaceManager::kImageLayers || !sets) continue;
    // Layers are indexed by part type, so a later part of the same type replaces an earlier one.
    layers[static_cast<size_t>(part.type)] = sets->GetNodeSet(part.visual, true);
  }
  animation_ = MakeIntrusive<MultiLayerAnimation>(layers, &repository.GetLayerOrder(), kPetDepthStep);
}

PetFaceManager::~PetFaceManager() = default;

void PetFaceManager::SetDirection(FacePose pose) {
  if (pose.direction < 0 || pose.direction > 7) {
    LogLine(LogLevel::Warning) << "Invalid unit face direction";
    return;
  }
  if (pose == pose_) return;
  // Frame -1 tells Update to restart the timing. Turning within the same state skips this, so a
  // walk keeps its phase in the new direction.
  if (pose.state != 0 && pose.state != pose_.state) {
    stateStart_ = 0;
    frame_ = -1;
  }
  pose_ = pose;
  dirty_ = true;
}

void PetFaceManager::SetOutputNode(const IntrusivePtr<SceneNode>& node) {
  outputNode_ = node;
  dirty_ = true;
}

void PetFaceManager::Update(bool withShadow) {
  if (!outputNode_ || !animation_ || (pose_.state == 0 && !dirty_)) return;
  const FaceFrameRange range = FaceDirectionFrames[static_cast<size_t>(pose_.direction)];
  const int64_t now = PetFaceGameNow();
  if (pose_.state == 0) {
    frame_ = range.last + 1;
  } else if (pose_.state == 1) {
    if (frame_ == -1) {
      frame_ = range.first;
      stateStart_ = now;
    } else {
      const int64_t steps = std::max<int64_t>(0, now - stateStart_) / kWalkFrameMs;
      // Wraps around the range: with frames 4 to 7 and 5 steps passed, 4 + 5 % 4 gives frame 5.
      const auto next = static_cast<int32_t>(range.first + steps % (range.last - range.first + 1));
      if (next == frame_) return;
      frame_ = next;
    }
  } else if (pose_.state >= 2 && pose_.state <= 4) {
    const int32_t first = ActionFrame(pose_.direction, pose_.state - 2);
    if (frame_ == -1) {
      frame_ = first;
      stateStart_ = now;
    } else {
      const auto next =
          static_cast<int32_t>(first + (std::max<int64_t>(0, now - stateStart_) / kActionFrameMs) % 2);
      if (next == frame_) return;
      frame_ = next;
      // Tested only when the frame flips, so an action ends at the first flip after its duration.
      // The standing frame is then drawn by the next Update, since SetDirection marks the figure
      // dirty.
      if (now > stateStart_ + kActionMs) {
        SetDirection(FacePose{pose_.direction, 0});
        return;
      }
    }
  }
  Redraw(withShadow);
}

// Dereferences the output node, so callers must have checked it as Update does.
void PetFaceManager::Redraw(bool withShadow) {
  RedrawFigureFrame(*outputNode_, animation_, frame_, -1, withShadow, shadowColor_);
  dirty_ = false;
}

}  // namespace qlx
