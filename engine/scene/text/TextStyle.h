#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class Font;

// The style a link was written in: its text, font and colours; a key of the link cache.
class TextStyle {
 public:
  // A null font stands for the font of slot 0.
  TextStyle(std::u16string text, IntrusivePtr<Font> font, uint32_t color, uint32_t shadowColor);
  ~TextStyle();
  TextStyle(const TextStyle&) = default;
  TextStyle& operator=(const TextStyle&) = default;

  // Ordered by colour, shadow colour (both unsigned), the font's type (signed), then the text.
  bool operator<(const TextStyle& other) const;
  bool operator==(const TextStyle& other) const;

  int32_t GetFontType() const;

  std::u16string text;
  IntrusivePtr<Font> font;
  uint32_t color = 0;
  uint32_t shadowColor = 0;
};

}  // namespace qlx
