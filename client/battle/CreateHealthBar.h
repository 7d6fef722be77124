#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;

// A gauge node: a green frame, a black background and a fill whose length and colour follow the fraction
// (clamped to 0..1, NaN as 0), filling from the left; upright when not horizontal.
IntrusivePtr<SceneNode> CreateHealthBar(bool horizontal, float length, float thickness, float fraction);

}  // namespace qlx
