/*
 * Bundles a text with its font and colours and compares such bundles by value; the font counts
 * only by its type.
 */
#include "engine/scene/text/TextStyle.h"

#include <tuple>
#include <utility>

#include "engine/scene/text/Font.h"

namespace qlx {

TextStyle::TextStyle(std::u16string text_, IntrusivePtr<Font> font_, uint32_t color_, uint32_t shadowColor_)
    : text(std::move(text_)),
      font(font_ ? std::move(font_) : Font::GetByIndex(0)),
      color(color_),
      shadowColor(shadowColor_) {}

TextStyle::~TextStyle() {
  font.reset();
  text.clear();
}

int32_t TextStyle::GetFontType() const { return font ? font->GetFontType() : 0; }

bool TextStyle::operator<(const TextStyle& other) const {
  // GetFontType returns a temporary, which std::tie could not bind; std::cref keeps the texts from
  // being copied.
  return std::make_tuple(color, shadowColor, GetFontType(), std::cref(text)) <
         std::make_tuple(other.color, other.shadowColor, other.GetFontType(), std::cref(other.text));
}

// Compares the same four values as operator<, so both must change together.
bool TextStyle::operator==(const TextStyle& other) const {
  return color == other.color && shadowColor == other.shadowColor && GetFontType() == other.GetFontType() &&
         text == other.text;
}

}  // namespace qlx
