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
    const int64_t value = std::clamp<int64_t>(b + (n - b) * (now - t0) / (t1 - t0), 0, 255);
    result |= static_cast<uint32_t>(value) << shift;
  }
  return result;
}

}  // namespace

KeyframeNode::KeyframeNode(const KeyframeNode& other) : VisualNode(other) {
  SetKind(kKind);
  keyframes_.reserve(other.keyframes_.size());
  for (const auto& keyframe : other.keyframes_) keyframes_.push_back(MakeIntrusive<Keyframe>(*keyframe));
  position_.active = other.position_.active;
  rotation_.active = other.rotation_.active;
  scale_.active = other.scale_.active;
  color_.active = other.color_.active;
}

IntrusivePtr<HierarchyNode> KeyframeNode::Clone(bool) const {
  IntrusivePtr<KeyframeNode> copy = MakeIntrusive<KeyframeNode>(*this);
  copy->UpdateWorldTransform();
  return copy;
}

void KeyframeNode::Update() {
  const int64_t now = Now();
  if (position_.baseTime == 0) {
    position_.baseTime = now;
    position_.base = *GetPosition();
  }
  if (rotation_.baseTime == 0) {
    rotation_.baseTime = now;
    rotation_.base = *GetRotation();
  }
  if (scale_.baseTime == 0) {
    scale_.baseTime = now;
    scale_.base = *GetScale();
  }
  if (color_.baseTime == 0) {
    color_.baseTime = now;
    color_.base = GetVisualProperties()->color[0];
  }

  const Keyframe* nextPosition = nullptr;
  const Keyframe* nextRotation = nullptr;
  const Keyframe* nextScale = nullptr;
  const Keyframe* nextColor = nullptr;
  for (const auto& keyframe : keyframes_) {
    const int64_t t = keyframe->GetTime();
    if (t <= lastApplied_) {
      keyframe->SetPassed(true);
    } else if (t <= now) {
      if (keyframe->HasPosition()) position_ = {t, keyframe->GetPosition(), position_.active};
      if (keyframe->HasRotation()) rotation_ = {t, keyframe->GetRotation(), rotation_.active};
      if (keyframe->HasScale()) scale_ = {t, keyframe->GetScale(), scale_.active};
      if (keyframe->HasColor()) color_ = {t, keyframe->GetColor(), color_.active};
      lastApplied_ = t;
      keyframe->SetPassed(true);
    } else {
      if (keyframe->HasPosition() && nextPosition == nullptr) nextPosition = keyframe.get();
      if (keyframe->HasRotation() && nextRotation == nullptr) nextRotation = keyframe.get();
      if (keyframe->HasScale() && nextScale == nullptr) nextScale = keyframe.get();
      if (keyframe->HasColor() && nextColor == nullptr) nextColor = keyframe.get();
      if (nextPosition && nextRotation && nextScale && nextColor) break;
    }
  }

  auto fraction = [now](int64_t t0, int64_t t1) {
    return t1 != t0 ? static_cast<double>(now - t0) / static_cast<double>(t1 - t0) : 0.0;
  };
  if (position_.active) {
    Vector3f value = position_.base;
    if (nextPosition != nullptr) {
      const double f = fraction(position_.baseTime, nextPosition->GetTime());
      const Vector3f delta = nextPosition->GetPosition() - position_.base;
      value = Vector3f(static_cast<float>(value.x + delta.x * f), static_cast<float>(value.y + delta.y * f),
                       static_cast<float>(value.z + delta.z * f));
    }
    SetPosition(value, true);
  }
  if (rotation_.active) {
    float value = rotation_.base;
    if (nextRotation != nullptr) {
      const double f = fraction(rotation_.baseTime, nextRotation->GetTime());
      value = static_cast<float>(value + (nextRotation->GetRotation() - rotation_.base) * f);
    }
    SetRotation(value, true);
  }
  if (scale_.active) {
    Vector2f value = scale_.base;
    if (nextScale != nullptr) {
      const double f = fraction(scale_.baseTime, nextScale->GetTime());
      const Vector2f delta = nextScale->GetScale() - scale_.base;
      value = Vector2f(static_cast<float>(value.x + delta.x * f), static_cast<float>(value.y + delta.y * f));
    }
    SetScale(value, true);
  }
  if (color_.active) {
    if (nextColor != nullptr && nextColor->GetTime() != color_.baseTime) {
      SetColor(
          InterpolateColor(color_.base, nextColor->GetColor(), now, color_.baseTime, nextColor->GetTime()));
    } else {
      SetColor(color_.base);
    }
  }
  if (IsCleanupPending()) PurgeKeyframes();
  VisualNode::Update();
}

void KeyframeNode::ShiftTime(int64_t delta, bool recursive) {
  if (lastApplied_ != -1) lastApplied_ += delta;
  if (position_.baseTime != 0) position_.baseTime += delta;
  if (rotation_.baseTime != 0) rotation_.baseTime += delta;
  if (scale_.baseTime != 0) scale_.baseTime += delta;
  if (color_.baseTime != 0) color_.baseTime += delta;
  for (const auto& keyframe : keyframes_) keyframe->SetTime(keyframe->GetTime() + delta);
  VisualNode::ShiftTime(delta, recursive);
}

IntrusivePtr<Keyframe> KeyframeNode::FindKeyframe(int64_t time) const {
  for (const auto& keyframe : keyframes_) {
    if (keyframe->GetTime() == time) return keyframe;
  }
  return nullptr;
}

void KeyframeNode::AddKeyframe(const IntrusivePtr<Keyframe>& keyframe) {
  if (keyframe == nullptr) return;
  if (IntrusivePtr<Keyframe> existing = FindKeyframe(keyframe->GetTime())) {
    *existing = *keyframe;
  } else {
    const auto at =
        std::upper_bound(keyframes_.begin(), keyframes_.end(), keyframe->GetTime(),
                         [](int64_t t, const IntrusivePtr<Keyframe>& k) { return t < k->GetTime(); });
    keyframes_.insert(at, keyframe);
  }
  if (keyframe->GetTime() <= GetLastUpdateTime()) ApplyAtOnce(*keyframe);
  RefreshChannels();
}

void KeyframeNode::ApplyAtOnce(const Keyframe& keyframe) {
  const int64_t t = keyframe.GetTime();
  if (keyframe.HasPosition()) {
    position_.baseTime = t;
    position_.base = keyframe.GetPosition();
    SetPosition(keyframe.GetPosition(), true);
  }
  if (keyframe.HasRotation()) {
    rotation_.baseTime = t;
    rotation_.base = keyframe.GetRotation();
    SetRotation(keyframe.GetRotation(), true);
  }
  if (keyframe.HasScale()) {
    scale_.baseTime = t;
    scale_.base = keyframe.GetScale();
    SetScale(keyframe.GetScale(), true);
  }
  if (keyframe.HasColor()) {
    color_.baseTime = t;
    color_.base = keyframe.GetColor();
    SetColor(keyframe.GetColor());
  }
}

void KeyframeNode::RefreshChannels() {
  position_.active = rotation_.active = scale_.active = color_.active = false;
  for (const auto& keyframe : keyframes_) {
    position_.active = position_.active || keyframe->HasPosition();
    rotation_.active = rotation_.active || keyframe->HasRotation();
    scale_.active = scale_.active || keyframe->HasScale();
    color_.active = color_.active || keyframe->HasColor();
  }
  if (!position_.active) position_.baseTime = 0;
  if (!rotation_.active) rotation_.baseTime = 0;
  if (!scale_.active) scale_.baseTime = 0;
  if (!color_.active) color_.baseTime = 0;
}

void KeyframeNode::ClearKeyframes() {
  position_ = {};
  rotation_ = {};
  scale_ = {};
  color_ = {};
  lastApplied_ = -1;
  keyframes_.clear();
}

void KeyframeNode::ClearChannel(int32_t channel) {
  for (const auto& keyframe : keyframes_) {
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
  PurgeKeyframes();
  // A channel left without keyframes stops animating instead of pinning its last value.
  RefreshChannels();
}

void KeyframeNode::SetScaleKeyframes(bool enable, int64_t time1, int64_t time2, float scale1, float scale2) {
  if (enable) {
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
  return std::any_of(keyframes_.begin(), keyframes_.end(),
                     [now](const IntrusivePtr<Keyframe>& keyframe) { return keyframe->GetTime() > now; });
}

void KeyframeNode::PurgeKeyframes() {
  std::erase_if(keyframes_,
                [](const IntrusivePtr<Keyframe>& keyframe) { return keyframe->IsEmptyOrPassed(); });
}

bool KeyframeNode::IsChannelActive(int32_t channel) const {
  switch (channel) {
    case kPosition:
      return position_.active;
    case kScale:
      return scale_.active;
    case kRotation:
      return rotation_.active;
    case kColor:
      return color_.active;
    default:
      return false;
  }
}

int64_t KeyframeNode::GetChannelBaseTime(int32_t channel) const {
  switch (channel) {
    case kPosition:
      return position_.baseTime;
    case kScale:
      return scale_.baseTime;
    case kRotation:
      return rotation_.baseTime;
    case kColor:
      return color_.baseTime;
    default:
      return 0;
  }
}

}  // namespace qlx
