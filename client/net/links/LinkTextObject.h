#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class TextObject;
class TextStyle;

// The text colour of a link style whose colour is 0.
inline constexpr uint32_t kDefaultLinkColour = 0xFFFFFFFFu;

// The underline of a link drawn in the text colour: that colour at alpha 0x88.
constexpr uint32_t LinkUnderlineColour(uint32_t textColour) {
  return (textColour & 0x00FFFFFFu) | 0x88000000u;
}

// The drawn link shared by the chat's link kinds: the shown text laid out in the style's font and centred
// on the origin, as the child of an underline quad (text width × 1) under its bottom edge, both at depth
// −0.2; the value is the object's link text. Null when nothing could be laid out.
IntrusivePtr<TextObject> BuildLinkTextObject(std::u16string_view shown, std::u16string_view value,
                                             const TextStyle& style, uint32_t textColour,
                                             uint32_t underlineColour);

}  // namespace qlx
