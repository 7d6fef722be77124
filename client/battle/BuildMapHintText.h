#pragma once

#include <string_view>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;

// A short text shown over a cell of the map (a refused action, a locked chest): white with a black shadow
// on the dark plate of the pointer's hints, so it reads on light ground as on dark. Null for no text.
IntrusivePtr<SceneNode> BuildMapHintText(std::u16string_view text);

}  // namespace qlx
