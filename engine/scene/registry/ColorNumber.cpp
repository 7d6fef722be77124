/*
 * Parses colour text into 32 bits in a single pass: blanks, sign, base prefix, then digits until
 * one does not fit the base.
 */
#include "engine/scene/registry/ColorNumber.h"

#include "engine/core/text/Parsing.h"

namespace qlx {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int32_t DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Larger than every base used, so any other character ends the number.
  return 99;
}

}  // namespace

uint32_t ParseColorNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t base = 10;
  if (i < text.size() && text[i] == '0') {
    // The prefix counts only with a hexadecimal digit after it: "0x1F" gives 31, while "0xg" is
    // read as octal and stops at the x with 0.
    if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2]) < 16) {
      base = 16;
      i += 2;
    } else {
      base = 8;
    }
  }
  uint64_t value = 0;
  bool saturated = false;
  for (; i < text.size(); ++i) {
    const int32_t digit = DigitValue(text[i]);
    if (digit >= static_cast<int32_t>(base)) break;
    value = value * base + static_cast<uint64_t>(digit);
    // Capping after each digit keeps the next multiplication well inside 64 bits, however long the
    // text.
    if (value > 0xFFFFFFFFull) saturated = true;
    if (saturated) value = 0xFFFFFFFFull;
  }
  if (saturated) return 0xFFFFFFFFu;
  const uint32_t result = static_cast<uint32_t>(value);
  return negative ? static_cast<uint32_t>(0u - result) : result;
}

uint32_t ParseColorDecimal(std::string_view text) { return static_cast<uint32_t>(ToInt(text)); }

}  // namespace qlx
