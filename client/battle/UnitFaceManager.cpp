/*
 * Composes a unit's figure from image layers and plays its pose into an output node. Rebuild turns
 * the stored outfit into a fresh animation, and SetFace then lays the weapon, its upgrades and the
 * armour over it through FillSlot. SetDirection and the setters only record what is wanted and
 * mark the figure dirty; Update later picks the frame from the pose and the game clock and
 * redraws. The blocked layers found by Rebuild stay in force for FillSlot, so the outfit has to be
 * composed first.
 */
#include "client/battle/UnitFaceManager.h"

#include <algorithm>
#include <utility>

#include "client/battle/FigureFrame.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/MultiLayerAnimation.h"
#include "engine/scene/repository/PackedNodeRepository.h"
#include "engine/scene/repository/PackedNodeSet.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"
#include "game/model/WeaponProto.h"

namespace qlx {

namespace {

constexpr int32_t kFaceHairOutfitLayer = 6;
constexpr int32_t kFaceUndershirtOutfitLayer = 7;
constexpr int32_t kFaceShortHairLayer = 19;
constexpr int32_t kFaceArmourKeptLayer = 20;
constexpr int32_t kFaceMaleShortHairGroup = 2;
constexpr int32_t kFaceFemaleShortHairGroup = 199;
constexpr float kFaceDepthStep = -0.01f;
constexpr const char* kFaceStepSound = "/sound/group_step.xml";
// The upgrade slots in the order they are put on.
constexpr std::array<size_t, 5> kFaceUpgradeOrder = {1, 3, 2, 0, 4};

bool FaceLayerValid(int32_t layer) { return layer >= 0 && layer < UnitFaceManager::kImageLayers; }

int64_t FaceGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

IntrusivePtr<PackedNodeSet> FaceNodeSet(const std::string& visual) {
  const IntrusivePtr<PackedNodeRepository>& sets = UnitFaceRepository::Instance().GetPackedNodes();
  return sets ? sets->GetNodeSet(visual, true) : nullptr;
}

}  // namespace

// Counts from the direction's last walking frame: direction 0 ends at 87, so class 1 stands on 87
// + 2 = 89. An unknown class falls back to the last walking frame itself.
int32_t UnitFaceManager::StandFrame(int32_t direction, int32_t animationClass) {
  if (direction < 0 || direction > 7) return -1;
  const int32_t last = FaceDirectionFrames[static_cast<size_t>(direction)].last;
  static constexpr std::array<int32_t, 4> kOffsets = {1, 2, 4, 6};
  if (animationClass < 0 || animationClass > 3) return last;
  return last + kOffsets[static_cast<size_t>(animationClass)];
}

// Works like StandFrame with its own offsets: direction 0 and class 1 give 87 + 3 = 90. For class
// 0 the offset equals the standing one, so both give the same frame.
int32_t UnitFaceManager::ActionFrame(int32_t direction, int32_t animationClass) {
  if (direction < 0 || direction > 7) return -1;
  const int32_t last = FaceDirectionFrames[static_cast<size_t>(direction)].last;
  static constexpr std::array<int32_t, 4> kOffsets = {1, 3, 5, 7};
  if (animationClass < 0 || animationClass > 3) return last;
  return last + kOffsets[static_cast<size_t>(animationClass)];
}

UnitFaceManager::UnitFaceManager(const UnitOutfit& outfit, bool male) : male_(male) {
  outfit_.CopyFrom(outfit);
  Rebuild(nullptr);
}

UnitFaceManager::~UnitFaceManager() = default;

// Finds the short hair in the colour of the worn hair, or null when the caller should simply hide
// the layer. That happens when the remover belongs to the hair itself, when the hair has colour 0
// or group 100 or 200, or when no variant with a picture exists.
IntrusivePtr<PackedNodeSet> UnitFaceManager::ShortHairFor(int32_t outfitLayer) const {
  if (outfitLayer == kFaceHairOutfitLayer) return nullptr;
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  const IntrusivePtr<UnitFaceElement> hair = repository.Find(outfit_.GetVisibleElement(kFaceHairOutfitLayer));
  if (!hair || hair->color == 0 || hair->group == 100 || hair->group == 200) return nullptr;
  const IntrusivePtr<UnitFaceElement> variant =
      repository.FindVariant(male_ ? kFaceMaleShortHairGroup : kFaceFemaleShortHairGroup, hair->color);
  if (!variant || variant->parts.empty() || variant->parts.front().visual.empty()) return nullptr;
  return FaceNodeSet(variant->parts.front().visual);
}

void UnitFaceManager::ApplyPart(int32_t outfitLayer, const UnitFacePart& part,
                                std::vector<std::array<int32_t, 2>>& swaps) {
  if (!FaceLayerValid(part.type)) return;
  const auto layer = static_cast<size_t>(part.type);
  // Swaps are only noted here, because a later outfit layer may still fill or replace either side.
  // A layer locked by an earlier part takes no part in them.
  if (part.swaptype != -1 && FaceLayerValid(part.swaptype) && !locked_[layer] &&
      !locked_[static_cast<size_t>(part.swaptype)]) {
    swaps.push_back({part.type, part.swaptype});
  }
  if (!part.visual.empty()) {
    // Later parts replace earlier ones until a part with the locked mark has set the layer.
    if (locked_[layer]) return;
    sources_[layer] = FaceNodeSet(part.visual);
    locked_[layer] = part.locked;
    return;
  }
  // A remover; over coloured hair a hat shows the short hair of the same colour instead.
  if (part.type == kFaceShortHairLayer) {
    IntrusivePtr<PackedNodeSet> shortHair = ShortHairFor(outfitLayer);
    if (shortHair) {
      sources_[layer] = std::move(shortHair);
      return;
    }
  }
  // Blocking holds for the whole composition: a picture put into this layer earlier or later is
  // left out.
  blocked_[layer] = true;
}

// Starts from nothing, so items added by FillSlot are gone afterwards until SetFace adds them
// again. The filter limits only what goes into the animation; sources_ keeps the full result.
void UnitFaceManager::Rebuild(const LayerFilter* filter) {
  sources_.fill(nullptr);
  blocked_.fill(false);
  locked_.fill(false);
  std::vector<std::array<int32_t, 2>> swaps;
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  for (int32_t n = 0; n < static_cast<int32_t>(UnitOutfit::kLayerCount); ++n) {
    const uint16_t id = outfit_.GetVisibleElement(n);
    if (id == 0) continue;
    const IntrusivePtr<UnitFaceElement> element = repository.Find(id);
    if (!element) {
      LogLine(LogLevel::Warning) << "Invalid face element id: " << id;
      continue;
    }
    for (const UnitFacePart& part : element->parts) ApplyPart(n, part, swaps);
  }
  // Both sides need a picture, otherwise the swap is skipped. Only the sources change places;
  // blocked_ stays with the layer number.
  for (const auto& [a, b] : swaps) {
    IntrusivePtr<PackedNodeSet>& first = sources_[static_cast<size_t>(a)];
    IntrusivePtr<PackedNodeSet>& second = sources_[static_cast<size_t>(b)];
    if (first && second) std::swap(first, second);
  }
  std::vector<IntrusivePtr<PackedNodeSet>> layers(kImageLayers);
  for (int32_t i = 0; i < kImageLayers; ++i) {
    const auto index = static_cast<size_t>(i);
    if (!sources_[index] || blocked_[index]) continue;
    if (filter != nullptr && filter->count(i) == 0) continue;
    layers[index] = sources_[index];
  }
  animation_ = MakeIntrusive<MultiLayerAnimation>(layers, &repository.GetLayerOrder(), kFaceDepthStep);
  dirty_ = true;
}

void UnitFaceManager::SetFace(const UnitEquipmentSummary& equipment) {
  Rebuild(nullptr);
  dirty_ = true;
  // The class returns to 0 first, so a missing weapon, or one that changes no layer, does not keep
  // the previous weapon's pose.
  animationClass_ = 0;
  const UnitEquipmentSummary::Weapon& weapon = equipment.weapons[0];
  if (FillSlot(weapon.protoId)) {
    const IntrusivePtr<StuffProto> proto = PrototypeRepository::Instance().FindStuff(weapon.protoId);
    if (const WeaponProto* weaponProto = ProtoAs<WeaponProto>(proto, 1)) {
      animationClass_ = weaponProto->faceAnimationClass;
    }
  }
  // Order matters, as a later item overwrites the layers it shares with an earlier one; the armour
  // comes last.
  for (const size_t slot : kFaceUpgradeOrder) {
    if (FillSlot(weapon.upgrades[slot])) dirty_ = true;
  }
  if (FillSlot(equipment.armorProtoId)) dirty_ = true;
  equipment_ = equipment;
}

// Writes straight into the current animation and leaves sources_ alone. An id of 0, an unknown
// item or one without a face for this sex changes nothing.
bool UnitFaceManager::FillSlot(uint16_t protoId) {
  if (protoId == 0 || !animation_) return false;
  const IntrusivePtr<StuffProto> proto = PrototypeRepository::Instance().FindStuff(protoId);
  if (!proto) return false;
  const auto faceId = static_cast<uint16_t>(male_ ? proto->faceIdMale : proto->faceIdFemale);
  if (faceId == 0) return false;
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  const bool armour = proto->GetKind() == 0;
  if (armour) {
    // Armour is not drawn over an undershirt other than the default one.
    const IntrusivePtr<UnitFaceElement> undershirt =
        repository.Find(outfit_.GetVisibleElement(kFaceUndershirtOutfitLayer));
    if (undershirt && !undershirt->isDefault) return false;
  }
  const IntrusivePtr<UnitFaceElement> element = repository.Find(faceId);
  if (!element) {
    LogLine(LogLevel::Warning) << "UnitFaceManager::FillSlot(): invalid face element id: " << faceId;
    return false;
  }
  // Read before the loop, so that the armour's own part for layer 20 cannot change the answer
  // halfway.
  const bool keepUpperLayers = armour && animation_->GetLayer(kFaceArmourKeptLayer) != nullptr;
  bool changed = false;
  for (const UnitFacePart& part : element->parts) {
    if (!FaceLayerValid(part.type)) continue;
    if (keepUpperLayers && (part.type == kFaceShortHairLayer || part.type == kFaceArmourKeptLayer)) continue;
    const auto layer = static_cast<size_t>(part.type);
    if (part.visual.empty()) {
      blocked_[layer] = true;
      animation_->SetLayer(part.type, nullptr);
    }
    if (blocked_[layer]) continue;
    animation_->SetLayer(part.type, FaceNodeSet(part.visual));
    changed = true;
  }
  return changed;
}

void UnitFaceManager::SetDirection(FacePose pose) {
  if (pose.direction < 0 || pose.direction > 7) {
    LogLine(LogLevel::Warning) << "Invalid unit face direction";
    return;
  }
  if (pose == pose_) return;
  // A new walk or action restarts its clock, and frame -1 tells Update to begin it. Turning while
  // walking keeps the clock, so the stride goes on in the new direction.
  if (pose.state != 0 && pose.state != pose_.state) {
    stateStart_ = 0;
    frame_ = -1;
  }
  pose_ = pose;
  dirty_ = true;
}

void UnitFaceManager::SetPose(int32_t direction, int32_t state) { SetDirection(FacePose{direction, state}); }

// Like the other setters it marks the figure dirty, without which a standing figure would not be
// drawn again.
void UnitFaceManager::SetTint(int32_t color) {
  tint_ = color;
  dirty_ = true;
}

void UnitFaceManager::SetShadowColor(uint32_t color) {
  shadowColor_ = color;
  dirty_ = true;
}

void UnitFaceManager::SetOutputNode(const IntrusivePtr<SceneNode>& node) {
  outputNode_ = node;
  dirty_ = true;
}

// The comparison yields a bool and so selects the other overload; passing step itself would call
// this one again.
void UnitFaceManager::Update(int32_t step) { Update(step != 0); }

void UnitFaceManager::Update(bool withShadow) {
  if (!outputNode_ || (pose_.state == 0 && !dirty_)) return;
  const FaceFrameRange range = FaceDirectionFrames[static_cast<size_t>(pose_.direction)];
  const int64_t now = FaceGameNow();
  if (pose_.state == 0) {
    frame_ = StandFrame(pose_.direction, animationClass_);
  } else if (pose_.state == 1) {
    if (frame_ == -1) {
      frame_ = range.first;
      stateStart_ = now;
    } else {
      // For direction 0 (82 to 87, six frames) 250 ms make 2 steps and frame 84, and 600 ms wrap
      // back to 82. The lower bound of 0 keeps a clock behind the start from giving a frame below
      // the range.
      const int64_t steps = std::max<int64_t>(0, now - stateStart_) / kWalkFrameMs;
      const auto next = static_cast<int32_t>(range.first + steps % (range.last - range.first + 1));
      // Several updates can fall on one frame; returning here keeps the step sound from repeating.
      if (next == frame_) return;
      frame_ = next;
      if (next % 4 == 1 && stepSounds_) SoundPlayerRegistry::Get().play(kFaceStepSound);
    }
  } else if (pose_.state == 2) {
    if (frame_ == -1) {
      stateStart_ = now;
      // Class 0 borrows the action frame of class 1, since its own equals its standing frame.
      frame_ = ActionFrame(pose_.direction, animationClass_ == 0 ? 1 : animationClass_);
    } else {
      if (now <= stateStart_ + kActionMs) return;
      // Once more than 500 ms have passed the figure goes back to standing. SetDirection marks it
      // dirty, so the next Update draws the standing frame.
      SetDirection(FacePose{pose_.direction, 0});
      return;
    }
  }
  Redraw(withShadow);
}

// Expects an output node, which Update has checked. Clearing dirty_ lets a standing figure skip
// further updates.
void UnitFaceManager::Redraw(bool withShadow) {
  RedrawFigureFrame(*outputNode_, animation_, frame_, tint_, withShadow, shadowColor_);
  dirty_ = false;
}

}  // namespace qlx
