#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/base/Vector2.h"

namespace qlx {

// The width and height of a markup text as the rich-text layout draws it with the font of the slot
// (slot 0 when the slot is empty); 0 × 0 for an empty text or without any font.
Vector2f MeasureText(int32_t slot, std::u16string_view text);

}  // namespace qlx
