#include "engine/core/text/Parsing.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

template <typename Char>
bool IsSpace(Char c) {
  return c == Char(' ') || (c >= Char('\t') && c <= Char('\r'));
}

template <typename Char>
bool IsDigit(Char c) {
  return c >= Char('0') && c <= Char('9');
}

// The C library's decimal text-to-integer rules, clamped to [min, max].
template <typename Int, typename Char>
Int ReadInteger(std::basic_string_view<Char> text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == Char('+') || text[i] == Char('-'))) {
    negative = text[i] == Char('-');
    ++i;
  }
  // Accumulate towards the sign so that the most negative value is reachable.
  Int value = 0;
  constexpr Int kMax = std::numeric_limits<Int>::max();
  constexpr Int kMin = std::numeric_limits<Int>::min();
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const Int digit = static_cast<Int>(text[i] - Char('0'));
    if (negative) {
      if (value < (kMin + digit) / 10) return kMin;
      value = value * 10 - digit;
    } else {
      if (value > (kMax - digit) / 10) return kMax;
      value = value * 10 + digit;
    }
  }
  return value;
}

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "0x" followed by a hexadecimal digit, or by a point and a hexadecimal digit.
bool StartsWithHexPrefix(std::string_view text) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  return IsHexDigit(text[2]) || (text[2] == '.' && text.size() > 3 && IsHexDigit(text[3]));
}

// Whether a number that from_chars found out of range lies below the smallest value rather than above the
// largest: its order of magnitude (digits before the point, or minus the zeros after it, plus the exponent)
// is not positive.
bool IsUnderflow(std::string_view number, bool hex) {
  const size_t exponentAt = number.find_first_of(hex ? "pP" : "eE");
  const std::string_view mantissa = number.substr(0, exponentAt);
  int64_t magnitude = 0;
  const size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const size_t firstDigit = whole.find_first_not_of('0');
  if (firstDigit != std::string_view::npos) {
    magnitude = static_cast<int64_t>(whole.size() - firstDigit) * (hex ? 4 : 1);
  } else if (point != std::string_view::npos) {
    const std::string_view fraction = mantissa.substr(point + 1);
    const size_t nonZero = fraction.find_first_not_of('0');
    magnitude =
        -static_cast<int64_t>(nonZero == std::string_view::npos ? fraction.size() : nonZero) * (hex ? 4 : 1);
  }
  if (exponentAt != std::string_view::npos) {
    const int64_t exponent = ReadInteger<int64_t>(number.substr(exponentAt + 1));
    magnitude = exponent > 0
                    ? (magnitude > std::numeric_limits<int64_t>::max() - exponent ? 1 : magnitude + exponent)
                    : (magnitude < std::numeric_limits<int64_t>::min() - exponent ? 0 : magnitude + exponent);
  }
  return magnitude <= 0;
}

}  // namespace

int32_t ToInt(std::string_view text) { return ReadInteger<int32_t>(text); }

int64_t StringToInt64(std::string_view text) {
  if (text.find_first_not_of("-0123456789") != std::string_view::npos) return 0;
  return ReadInteger<int64_t>(text);
}

int64_t ToInt64(std::string_view text) { return StringToInt64(std::string(text)); }

uint16_t StringToUShort(std::string_view text) { return static_cast<uint16_t>(ToInt(text)); }

bool ParseBool(std::string_view text) {
  const std::string lower = ToLower(text);
  return lower == "1" || lower == "on" || lower == "yes" || lower == "true";
}

bool StringToBool(std::string_view text) { return ParseBool(std::string(text)); }

int32_t WStringToInt(std::u16string_view text) { return ReadInteger<int32_t>(text); }

double ToDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::string_view rest = text.substr(i);
  const bool hex = StartsWithHexPrefix(rest);
  double value = 0.0;
  const char* begin = rest.data() + (hex ? 2 : 0);
  const char* end = rest.data() + rest.size();
  const auto result =
      std::from_chars(begin, end, value, hex ? std::chars_format::hex : std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) {
    // "0x" without hexadecimal digits reads as the number 0 followed by text.
    value = 0.0;
  } else if (result.ec == std::errc::result_out_of_range) {
    const std::string_view number(begin, static_cast<size_t>(result.ptr - begin));
    value = IsUnderflow(number, hex) ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

}  // namespace qlx
