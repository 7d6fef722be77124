/*
 * Holds a time stamp and four optional channels, each a value beside a flag that tells whether the
 * keyframe carries it. Setters raise the flag and the clear methods lower it, so readers check the
 * flag before they use a value. KeyframeNode marks a keyframe as passed once its clock has reached
 * the time, and its purge drops those that are passed or empty.
 */
#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/HugePageHeap.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

// One keyframe of a node: a time and any of position, rotation, scale and colour.
class Keyframe : public Counted, public HugePageObject {
 public:
  Keyframe() = default;
  explicit Keyframe(int64_t time) : time_(time) {}
  Keyframe(const Keyframe& other) = default;
  // Copies time, passed flag and every channel.
  Keyframe& operator=(const Keyframe& other) = default;

  int64_t GetTime() const { return time_; }
  // A node's list is ordered by this time and is not sorted again here, so a keyframe in a list
  // may move only in ways that keep the order.
  void SetTime(int64_t time) { time_ = time; }
  bool IsPassed() const { return passed_; }
  void SetPassed(bool passed) { passed_ = passed; }
  // Judged by the flags alone: a cleared channel still holds its old value but no longer counts.
  bool IsEmpty() const { return !hasPosition_ && !hasRotation_ && !hasScale_ && !hasColor_; }
  bool IsEmptyOrPassed() const { return passed_ || IsEmpty(); }

  void SetPosition(const Vector3f& position);
  void SetPositionXYZ(float x, float y, float z) { SetPosition(Vector3f(x, y, z)); }
  void SetRotation(float rotation);
  void SetScale(const Vector2f& scale);
  void SetUniformScale(float scale) { SetScale(Vector2f(scale, scale)); }
  void SetColor(uint32_t argb);

  bool HasPosition() const { return hasPosition_; }
  bool HasRotation() const { return hasRotation_; }
  bool HasScale() const { return hasScale_; }
  bool HasColor() const { return hasColor_; }
  const Vector3f& GetPosition() const { return position_; }
  const float& GetRotation() const { return rotation_; }
  const Vector2f& GetScale() const { return scale_; }
  uint32_t GetColor() const { return color_; }

  // The value stays; only the channel's flag is cleared.
  void ClearPosition() { hasPosition_ = false; }
  void ClearRotation() { hasRotation_ = false; }
  void ClearScale() { hasScale_ = false; }
  void ClearColor() { hasColor_ = false; }

 private:
  int64_t time_ = 0;
  bool passed_ = false;
  bool hasPosition_ = false;
  Vector3f position_;
  bool hasRotation_ = false;
  float rotation_ = 0.0f;
  bool hasScale_ = false;
  Vector2f scale_;
  bool hasColor_ = false;
  uint32_t color_ = 0;
};

}  // namespace qlx
