/*
 * Wraps text in colour markup: "hi" with colour 0x00FF8000 becomes "#{!0xFF8000}hi#{!}".
 */
#include "engine/scene/registry/MakeColorTag.h"

#include <charconv>

namespace qlx {

const std::u16string& ColorResetTag() {
  static const std::u16string tag = u"#{!}";
  return tag;
}

std::u16string MakeColorTag(const std::u16string& text, uint32_t color) {
  char digits[20];
  const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(color), 16);
  std::u16string tag = u"#{!0x";
  // to_chars writes lower-case digits and no terminator, so the loop stops at the returned end and
  // raises a to f itself.
  for (const char* p = digits; p != result.ptr; ++p) {
    const char c = *p;
    tag.push_back(static_cast<char16_t>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
  }
  tag += u"}";
  return tag + text + ColorResetTag();
}

}  // namespace qlx
