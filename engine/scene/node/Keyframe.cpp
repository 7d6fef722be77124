/*
 * Stores a channel's value and raises its flag in the same call, so a value of 0 still counts as
 * set.
 */
#include "engine/scene/node/Keyframe.h"

namespace qlx {

void Keyframe::SetPosition(const Vector3f& position) {
  position_ = position;
  hasPosition_ = true;
}

void Keyframe::SetRotation(float rotation) {
  rotation_ = rotation;
  hasRotation_ = true;
}

void Keyframe::SetScale(const Vector2f& scale) {
  scale_ = scale;
  hasScale_ = true;
}

void Keyframe::SetColor(uint32_t argb) {
  color_ = argb;
  hasColor_ = true;
}

}  // namespace qlx
