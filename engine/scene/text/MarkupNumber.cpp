/*
 * Reads numbers from UTF-16 markup without reporting errors: both parsers skip leading blanks,
 * take the part that fits and ignore the rest.
 */
#include "engine/scene/text/MarkupNumber.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace qlx {

namespace {

int32_t DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  // Above both 10 and 16, so any other character ends the number.
  return 99;
}

}  // namespace

int32_t ParseMarkupInt(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int32_t base = 10;
  if (i < text.size() && text[i] == u'0') {
    // The prefix needs a hexadecimal digit after it; a bare "0x" is read as octal and gives 0.
    if (i + 2 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X') && DigitValue(text[i + 2]) < 16) {
      base = 16;
      i += 2;
    } else {
      // The "0" stays as first digit: "010" gives 8 and "09" gives 0.
      base = 8;
    }
  }
  // Magnitudes beyond the range saturate; one more than INT32_MAX is kept for INT32_MIN.
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int32_t digit = DigitValue(text[i]);
    if (digit >= base) break;
    // Capping at each step keeps the product within int64, however many digits follow.
    value = std::min(value * base + digit, kLimit);
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

double ParseMarkupFloat(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  // from_chars accepts a minus sign but no plus.
  if (i < text.size() && text[i] == u'+') ++i;
  std::string ascii;
  for (; i < text.size() && text[i] < 0x80; ++i) ascii.push_back(static_cast<char>(text[i]));
  double value = 0.0;
  // A failed or out-of-range read leaves value at 0.
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return value;
}

}  // namespace qlx
