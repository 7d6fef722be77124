#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;

// Lays a markup text out under the parent: one node per line, placed by its line codes, and the lines'
// glyphs, icons and links. False, with nothing built, for an empty text, a null parent or when no line
// has a font (neither its slot nor slot 0).
bool BuildRichText(std::u16string_view text, const IntrusivePtr<SceneNode>& parent, int32_t slot,
                   uint32_t color, int32_t shadowType, uint32_t shadowColor);

}  // namespace qlx
