#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIGrid;
class GUIGridItem;

// A text row of a lobby list: the markup text laid out in font 1, white on a black shadow, under a node
// placed 5 pixels inside the cell's left edge.
IntrusivePtr<GUIGridItem> MakeLobbyListRow(const GUIGrid& grid, const std::u16string& text,
                                           const std::u16string& hint, int64_t value);

}  // namespace qlx
