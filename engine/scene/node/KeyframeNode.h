#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/VisualNode.h"

namespace qlx {

// A node animated by keyframes of position, rotation, scale and colour.
class KeyframeNode : public VisualNode {
 public:
  // Channel numbers of ClearChannel.
  enum Channel : int32_t { kPosition = 0, kScale = 1, kRotation = 2, kColor = 3 };

  static constexpr Kind kKind = Kind::kKeyframe;

  KeyframeNode() { SetKind(kKind); }
  KeyframeNode(const KeyframeNode& other);
  ~KeyframeNode() override { SetKind(VisualNode::kKind); }

  void Update() override;
  IntrusivePtr<HierarchyNode> Clone(bool withEmitter) const override;
  void ShiftTime(int64_t delta, bool recursive) override;

  // Asks for what the next update reads beyond the node's first lines, one pointer hop per step, so that
  // a walk over many nodes can ask a few nodes ahead: step 0 the node's colour lines, the keyframe state
  // and the sprite (colour keyframes write its corners), step 1 the keyframe list, step 2 its first
  // keyframes. Each step reads only what the step before asked for.
  static constexpr int32_t kPrefetchSteps = 3;
  void PrefetchUpdate(int32_t step) const;

  // Overwrites a keyframe of the same time; one not later than the last update applies at once.
  void AddKeyframe(const IntrusivePtr<Keyframe>& keyframe);
  IntrusivePtr<Keyframe> FindKeyframe(int64_t time) const;
  void ClearKeyframes();
  void ClearChannel(int32_t channel);
  void SetScaleKeyframes(bool enable, int64_t time1, int64_t time2, float scale1, float scale2);
  bool HasPendingKeyframes() const;
  // Erases every keyframe that is passed or carries no channel.
  void PurgeKeyframes();
  // A channel is active when any keyframe carries it; inactive channels lose their base time.
  void RefreshChannels();

  const std::vector<IntrusivePtr<Keyframe>>& GetKeyframes() const;
  int64_t GetLastAppliedTime() const { return state_ != nullptr ? state_->lastApplied : -1; }
  bool IsChannelActive(int32_t channel) const;
  int64_t GetChannelBaseTime(int32_t channel) const;

 private:
  template <typename T>
  struct ChannelState {
    int64_t baseTime = 0;
    T base{};
    bool active = false;
  };
  // Keyframes and channel bases, kept out of line: made by the first update or keyframe, and a node
  // without them reads as having none (no keyframes, nothing applied, no base taken).
  struct KeyframeState : HugePageObject {
    std::vector<IntrusivePtr<Keyframe>> keyframes;  // ordered by time
    int64_t lastApplied = -1;
    ChannelState<Vector3f> position;
    ChannelState<float> rotation;
    ChannelState<Vector2f> scale;
    ChannelState<uint32_t> color;
  };

  KeyframeState& State();
  void UpdateChannels();
  void ApplyAtOnce(const Keyframe& keyframe);

  std::unique_ptr<KeyframeState> state_;
  // The last update found nothing to do (no keyframe, no active channel, every base taken), and nothing
  // changed the keyframes or channels since: the next update skips them.
  bool idle_ = false;
};

}  // namespace qlx
