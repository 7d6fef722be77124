#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class MultiLayerAnimation;
class SceneNode;

// Replaces the output node's children by the animation's frame (vivid, 45 px up, just in front), tinted
// unless tint is -1, with the figure shadow under it when asked and the frame shows a picture; keeps the
// output node's layer on the new children. Unit figures and pets draw their frames this way.
void RedrawFigureFrame(SceneNode& output, const IntrusivePtr<MultiLayerAnimation>& animation, int32_t frame,
                       int64_t tint, bool withShadow, uint32_t shadowColor);

}  // namespace qlx
