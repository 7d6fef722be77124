/*
 * Animates position, rotation, scale and colour from a list of keyframes in time order. Each
 * update moves a channel's base to the last keyframe reached, finds the next one that carries the
 * channel, and sets the value in between. The state is created on demand, and idle_ lets an update
 * skip the whole walk, so code that changes keyframes or channels has to clear it. A base time of
 * 0 means that no base is taken yet, and the next update then uses the node's current value.
 */
#include "engine/scene/node/KeyframeNode.h"

#include <algorithm>

namespace qlx {

namespace {

// Each byte of base + (next − base) × (now − t0) / (t1 − t0) in 64-bit integers, clamped to a byte.
uint32_t InterpolateColor(uint32_t base, uint32_t next, int64_t now, int64_t t0, int64_t t1) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int64_t b = (base >> shift) & 0xFFu;
    const int64_t n = (next >> shift) & 0xFFu;
    // Multiplying before dividing keeps the fraction: from 200 to 100, one third of the way, -100
    // * 1 / 3 gives -33 and the byte is 167. The signed type allows falling values. t0 and t1 must
    // differ, which the caller checks.
    const int64_t value = std::clamp<int64_t>(b + (n - b) * (now - t0) / (t1 - t0), 0, 255);
    result |= static_cast<uint32_t>(value) << shift;
  }
  return result;
}

}  // namespace

KeyframeNode::KeyframeNode(const KeyframeNode& other) : VisualNode(other) {
  SetKind(kKind);
  // The copy takes the keyframes and which channels are active; bases and the last applied time start over.
  const KeyframeState* source = other.state_.get();
  if (source == nullptr) return;
  const bool anyActive =
      source->position.active || source->rotation.active || source->scale.active || source->color.active;
  // A source with nothing to animate leaves the copy without a state of its own.
  if (source->keyframes.empty() && !anyActive) return;
  KeyframeState& state = State();
  state.keyframes.reserve(source->keyframes.size());
  // Keyframes are duplicated, not shared, because a node writes passed flags and time shifts into
  // the ones it holds. The copy's last applied time starts at -1, so keyframes from time 0 on are
  // walked again and supply its bases anew.
  for (const auto& keyframe : source->keyframes)
    state.keyframes.push_back(MakeIntrusive<Keyframe>(*keyframe));
  state.position.active = source->position.active;
  state.rotation.active = source->rotation.active;
  state.scale.active = source->scale.active;
  state.color.active = source->color.active;
}

KeyframeNode::KeyframeState& KeyframeNode::State() {
  if (state_ == nullptr) state_ = std::make_unique<KeyframeState>();
  return *state_;
}

const std::vector<IntrusivePtr<Keyframe>>& KeyframeNode::GetKeyframes() const {
  // The shared empty list lets read-only queries return a reference without creating a state.
  static const std::vector<IntrusivePtr<Keyframe>> kNone;
  return state_ != nullptr ? state_->keyframes : kNone;
}

IntrusivePtr<HierarchyNode> KeyframeNode::Clone(bool) const {
  IntrusivePtr<KeyframeNode> copy = MakeIntrusive<KeyframeNode>(*this);
  copy->UpdateWorldTransform();
  return copy;
}

void KeyframeNode::Update() {
  // Channels go first, so that the base class update works with this frame's values and
  // UpdateChannels still finds the cleanup flag that HierarchyNode::Update clears.
  if (!idle_) UpdateChannels();
  VisualNode::Update();
}

void KeyframeNode::PrefetchUpdate(int32_t step) const {
  if (idle_ || state_ == nullptr) return;
  const KeyframeState& state = *state_;
  switch (step) {
    case 0: {
      // The visual properties and display colours follow the transform: the two lines after the first three.
      const char* bytes = reinterpret_cast<const char*>(this);
      // The offsets follow the field layout of the node and 64-byte cache lines. If fields move,
      // these lines have to be adapted, but a prefetch is only a hint, so a wrong offset costs
      // time and does not change results.
      __builtin_prefetch(bytes + 3 * 64);
      __builtin_prefetch(bytes + 4 * 64);
      __builtin_prefetch(&state);
      __builtin_prefetch(reinterpret_cast<const char*>(&state) + 64);
      if (const QlxSprite* sprite = GetSprite().get()) {
        __builtin_prefetch(sprite);
        __builtin_prefetch(reinterpret_cast<const char*>(sprite) + 64);
      }
      break;
    }
    case 1:
      if (!state.keyframes.empty()) __builtin_prefetch(state.keyframes.data());
      break;
    case 2:
      // The walk reads from the first keyframe until every active channel has its next one.
      for (size_t i = 0; i < state.keyframes.size() && i < 2; ++i)
        __builtin_prefetch(state.keyframes[i].get());
      break;
    default:
      break;
  }
}

// Works in three stages: take missing bases from the node's current values, walk the keyframes to
// advance the bases and find the next ones, then write the active channels.
void KeyframeNode::UpdateChannels() {
  KeyframeState& state = State();
  auto& position = state.position;
  auto& rotation = state.rotation;
  auto& scale = state.scale;
  auto& color = state.color;
  int64_t& lastApplied = state.lastApplied;
  const int64_t now = Now();
  // If the clock reads 0 the base time remains 0, so the base is taken again by the next update
  // and idle_ stays false until then.
  if (position.baseTime == 0) {
    position.baseTime = now;
    position.base = *GetPosition();
  }
  if (rotation.baseTime == 0) {
    rotation.baseTime = now;
    rotation.base = *GetRotation();
  }
  if (scale.baseTime == 0) {
    scale.baseTime = now;
    scale.base = *GetScale();
  }
  if (color.baseTime == 0) {
    color.baseTime = now;
    color.base = GetVisualProperties()->color[0];
  }

  const Keyframe* nextPosition = nullptr;
  const Keyframe* nextRotation = nullptr;
  const Keyframe* nextScale = nullptr;
  const Keyframe* nextColor = nullptr;
  for (const auto& keyframe : state.keyframes) {
    const int64_t t = keyframe->GetTime();
    // Reached in an earlier walk: the bases have moved on already, so the keyframe is only marked.
    if (t <= lastApplied) {
      keyframe->SetPassed(true);
    } else if (t <= now) {
      // Several keyframes can fall due in one update, and the latest wins. With keyframes at 100,
      // 200 and 400 and the clock at 250, the base ends at 200, the next one is 400, and the
      // fraction is 50 / 200 = 0.25.
      if (keyframe->HasPosition()) position = {t, keyframe->GetPosition(), position.active};
      if (keyframe->HasRotation()) rotation = {t, keyframe->GetRotation(), rotation.active};
      if (keyframe->HasScale()) scale = {t, keyframe->GetScale(), scale.active};
      if (keyframe->HasColor()) color = {t, keyframe->GetColor(), color.active};
      // Raised inside the walk, which works only in time order: an earlier keyframe placed after
      // this one would be marked as passed without reaching its base.
      lastApplied = t;
      keyframe->SetPassed(true);
    } else {
      if (keyframe->HasPosition() && nextPosition == nullptr) nextPosition = keyframe.get();
      if (keyframe->HasRotation() && nextRotation == nullptr) nextRotation = keyframe.get();
      if (keyframe->HasScale() && nextScale == nullptr) nextScale = keyframe.get();
      if (keyframe->HasColor() && nextColor == nullptr) nextColor = keyframe.get();
      // The keyframes are in time order: once every active channel has its next one, the rest are
      // later still and change nothing (an inactive channel's next keyframe is never used).
      if ((nextPosition || !position.active) && (nextRotation || !rotation.active) &&
          (nextScale || !scale.active) && (nextColor || !color.active))
        break;
    }
  }

  auto fraction = [now](int64_t t0, int64_t t1) {
    // Equal times give 0, so the base value is held.
    return t1 != t0 ? static_cast<double>(now - t0) / static_cast<double>(t1 - t0) : 0.0;
  };
  if (position.active) {
    Vector3f value = position.base;
    if (nextPosition != nullptr) {
      const double f = fraction(position.baseTime, nextPosition->GetTime());
      const Vector3f delta = nextPosition->GetPosition() - position.base;
      value = Vector3f(static_cast<float>(value.x + delta.x * f), static_cast<float>(value.y + delta.y * f),
                       static_cast<float>(value.z + delta.z * f));
    }
    SetPosition(value, true);
  }
  if (rotation.active) {
    float value = rotation.base;
    if (nextRotation != nullptr) {
      const double f = fraction(rotation.baseTime, nextRotation->GetTime());
      value = static_cast<float>(value + (nextRotation->GetRotation() - rotation.base) * f);
    }
    SetRotation(value, true);
  }
  if (scale.active) {
    Vector2f value = scale.base;
    if (nextScale != nullptr) {
      const double f = fraction(scale.baseTime, nextScale->GetTime());
      const Vector2f delta = nextScale->GetScale() - scale.base;
      value = Vector2f(static_cast<float>(value.x + delta.x * f), static_cast<float>(value.y + delta.y * f));
    }
    SetScale(value, true);
  }
  if (color.active) {
    // InterpolateColor divides integers by the time difference, so equal times have to take the
    // plain base colour instead.
    if (nextColor != nullptr && nextColor->GetTime() != color.baseTime) {
      SetColor(
          InterpolateColor(color.base, nextColor->GetColor(), now, color.baseTime, nextColor->GetTime()));
    } else {
      SetColor(color.base);
    }
  }
  // Purging waits until the values are written, since the next pointers are plain pointers to
  // keyframes that the list may be the last to hold. The bases keep the values of the keyframes
  // that go.
  if (IsCleanupPending()) PurgeKeyframes();
  // A purge leaves the active flags as they are, so a channel whose keyframes are gone keeps
  // writing its base value and the node is not idle until RefreshChannels lowers the flags.
  idle_ = state.keyframes.empty() && !position.active && !rotation.active && !scale.active && !color.active &&
          position.baseTime != 0 && rotation.baseTime != 0 && scale.baseTime != 0 && color.baseTime != 0;
}

void KeyframeNode::ShiftTime(int64_t delta, bool recursive) {
  if (state_ != nullptr) {
    KeyframeState& state = *state_;
    // Here -1 means nothing applied and 0 means no base, so neither is shifted. The rest moves by
    // the same amount, which keeps the fractions: base 200, next 400 and clock 250 give a quarter,
    // as do 250, 450 and 300.
    if (state.lastApplied != -1) state.lastApplied += delta;
    if (state.position.baseTime != 0) state.position.baseTime += delta;
    if (state.rotation.baseTime != 0) state.rotation.baseTime += delta;
    if (state.scale.baseTime != 0) state.scale.baseTime += delta;
    if (state.color.baseTime != 0) state.color.baseTime += delta;
    for (const auto& keyframe : state.keyframes) keyframe->SetTime(keyframe->GetTime() + delta);
    // A shifted base may land on 0, which the next update takes anew.
    idle_ = false;
  }
  VisualNode::ShiftTime(delta, recursive);
}

IntrusivePtr<Keyframe> KeyframeNode::FindKeyframe(int64_t time) const {
  for (const auto& keyframe : GetKeyframes()) {
    if (keyframe->GetTime() == time) return keyframe;
  }
  return nullptr;
}

void KeyframeNode::AddKeyframe(const IntrusivePtr<Keyframe>& keyframe) {
  if (keyframe == nullptr) return;
  std::vector<IntrusivePtr<Keyframe>>& keyframes = State().keyframes;
  idle_ = false;
  // An equal time replaces the whole content and does not merge channels: adding a scale at 100
  // where a position stood drops the position. The list then keeps its own object, so later
  // changes to the caller's keyframe do not reach the node.
  if (IntrusivePtr<Keyframe> existing = FindKeyframe(keyframe->GetTime())) {
    *existing = *keyframe;
  } else {
    // The insert keeps the time order that the walk and its early break depend on: 200 goes
    // between 100 and 300.
    const auto at =
        std::upper_bound(keyframes.begin(), keyframes.end(), keyframe->GetTime(),
                         [](int64_t t, const IntrusivePtr<Keyframe>& k) { return t < k->GetTime(); });
    keyframes.insert(at, keyframe);
  }
  // Compared with the last update and not with the clock, so a keyframe that fell due since then
  // is left to the next update.
  if (keyframe->GetTime() <= GetLastUpdateTime()) ApplyAtOnce(*keyframe);
  RefreshChannels();
}

// Makes the keyframe the base of the channels it carries and shows its values without waiting for
// an update. The active flags are left to RefreshChannels, which AddKeyframe calls next.
void KeyframeNode::ApplyAtOnce(const Keyframe& keyframe) {
  KeyframeState& state = State();
  idle_ = false;
  const int64_t t = keyframe.GetTime();
  if (keyframe.HasPosition()) {
    state.position.baseTime = t;
    state.position.base = keyframe.GetPosition();
    SetPosition(keyframe.GetPosition(), true);
  }
  if (keyframe.HasRotation()) {
    state.rotation.baseTime = t;
    state.rotation.base = keyframe.GetRotation();
    SetRotation(keyframe.GetRotation(), true);
  }
  if (keyframe.HasScale()) {
    state.scale.baseTime = t;
    state.scale.base = keyframe.GetScale();
    SetScale(keyframe.GetScale(), true);
  }
  if (keyframe.HasColor()) {
    state.color.baseTime = t;
    state.color.base = keyframe.GetColor();
    SetColor(keyframe.GetColor());
  }
}

void KeyframeNode::RefreshChannels() {
  // Without the state every channel is inactive with no base already.
  if (state_ == nullptr) return;
  KeyframeState& state = *state_;
  idle_ = false;
  // The flags are rebuilt from nothing, because keyframes may have been removed or lost a channel
  // since the last call.
  state.position.active = state.rotation.active = state.scale.active = state.color.active = false;
  for (const auto& keyframe : state.keyframes) {
    state.position.active = state.position.active || keyframe->HasPosition();
    state.rotation.active = state.rotation.active || keyframe->HasRotation();
    state.scale.active = state.scale.active || keyframe->HasScale();
    state.color.active = state.color.active || keyframe->HasColor();
  }
  // With the base time back at 0, the next update takes the value the node has then, not that of
  // an old keyframe.
  if (!state.position.active) state.position.baseTime = 0;
  if (!state.rotation.active) state.rotation.baseTime = 0;
  if (!state.scale.active) state.scale.baseTime = 0;
  if (!state.color.active) state.color.baseTime = 0;
}

void KeyframeNode::ClearKeyframes() {
  // Bases and the last applied time go with the list, while the node keeps the values written
  // last. Keyframes added later are judged from -1 again.
  state_.reset();
  idle_ = false;
}

void KeyframeNode::ClearChannel(int32_t channel) {
  for (const auto& keyframe : GetKeyframes()) {
    switch (channel) {
      case kPosition:
        keyframe->ClearPosition();
        break;
      case kScale:
        keyframe->ClearScale();
        break;
      case kRotation:
        keyframe->ClearRotation();
        break;
      case kColor:
        keyframe->ClearColor();
        break;
      default:
        break;
    }
  }
  // This also takes passed keyframes that carry other channels, so a channel whose keyframes have
  // all passed turns inactive in the refresh as well.
  PurgeKeyframes();
  // A channel left without keyframes stops animating instead of pinning its last value.
  RefreshChannels();
}

void KeyframeNode::SetScaleKeyframes(bool enable, int64_t time1, int64_t time2, float scale1, float scale2) {
  if (enable) {
    // Scales 1 at 1000 and 3 at 2000 give 2 at 1500. Other scale keyframes stay in the list, and
    // with equal times the second overwrites the first.
    IntrusivePtr<Keyframe> first = MakeIntrusive<Keyframe>(time1);
    first->SetUniformScale(scale1);
    AddKeyframe(first);
    IntrusivePtr<Keyframe> second = MakeIntrusive<Keyframe>(time2);
    second->SetUniformScale(scale2);
    AddKeyframe(second);
  } else {
    ClearChannel(kScale);
  }
  RefreshChannels();
}

bool KeyframeNode::HasPendingKeyframes() const {
  const int64_t now = Now();
  const std::vector<IntrusivePtr<Keyframe>>& keyframes = GetKeyframes();
  // Compares times instead of passed flags, so the answer is right between updates too. A keyframe
  // due exactly now is not pending.
  return std::any_of(keyframes.begin(), keyframes.end(),
                     [now](const IntrusivePtr<Keyframe>& keyframe) { return keyframe->GetTime() > now; });
}

void KeyframeNode::PurgeKeyframes() {
  if (state_ == nullptr) return;
  std::erase_if(state_->keyframes,
                [](const IntrusivePtr<Keyframe>& keyframe) { return keyframe->IsEmptyOrPassed(); });
}

bool KeyframeNode::IsChannelActive(int32_t channel) const {
  if (state_ == nullptr) return false;
  switch (channel) {
    case kPosition:
      return state_->position.active;
    case kScale:
      return state_->scale.active;
    case kRotation:
      return state_->rotation.active;
    case kColor:
      return state_->color.active;
    default:
      return false;
  }
}

int64_t KeyframeNode::GetChannelBaseTime(int32_t channel) const {
  // A result of 0 can mean no state, no base taken or an unknown channel number.
  if (state_ == nullptr) return 0;
  switch (channel) {
    case kPosition:
      return state_->position.baseTime;
    case kScale:
      return state_->scale.baseTime;
    case kRotation:
      return state_->rotation.baseTime;
    case kColor:
      return state_->color.baseTime;
    default:
      return 0;
  }
}

}  // namespace qlx
