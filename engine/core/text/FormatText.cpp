/*
 * Expands printf-style formats into narrow or wide text with typed arguments and a cap on the
 * output length. Format walks the string, copies literal runs, has ParseSpec read each conversion
 * and passes it with the next argument to Convert, which builds the digits or text and lets
 * Formatter lay them out. Digits are made as narrow ASCII and widened at the end, so both
 * character types share the number code. A conversion that is unsupported, lacks an argument or
 * does not fit its argument appears as written instead of failing.
 */
#include "engine/core/text/FormatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qlx {

namespace {

using Kind = FormatArgument::Kind;

// One parsed conversion: flags, width, precision, size prefix and letter.
struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool zero = false;
  bool alternate = false;
  size_t width = 0;
  bool hasPrecision = false;
  size_t precision = 0;
  int32_t bits = 32;  // the modulus of a negative value in u x X o
  char letter = 0;
};

// Where a cut before text[end] must move back to so that it does not split a UTF-8 sequence.
size_t CodePointStart(std::string_view text, size_t end) {
  // Reads text[end], so end must be below the size. With "a€" (61 E2 82 AC) cut at 3, the search
  // steps back to E2 at index 1; its three bytes reach to 4, past the cut, so the result is 1.
  size_t start = end;
  while (start > 0 && end - start < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const unsigned char lead = static_cast<unsigned char>(text[start]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // Only a lead byte whose sequence reaches past the cut moves it.
  return start < end && lead >= 0xC0 && start + length > end ? start : end;
}

// The same for a surrogate pair.
size_t CodePointStart(std::u16string_view text, size_t end) {
  // Only a high surrogate before the cut with a low one after it counts as a pair; a lone
  // surrogate may be cut off on either side.
  const bool splitsPair = end > 0 && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF &&
                          text[end] >= 0xDC00 && text[end] <= 0xDFFF;
  return splitsPair ? end - 1 : end;
}

// The longest prefix of text of at most count units that does not end inside a code point.
template <typename Char>
std::basic_string_view<Char> CutAt(std::basic_string_view<Char> text, size_t count) {
  // This return also guarantees that CodePointStart can read the unit at count.
  if (count >= text.size()) return text;
  return text.substr(0, CodePointStart(text, count));
}

// Collects output of at most limit_ units. Once full_ is set it stays set and further writes are
// ignored, so the result is a prefix of the complete text. Since the size does not exceed the
// limit, the subtractions for the remaining room cannot wrap.
template <typename Char>
class Formatter {
 public:
  explicit Formatter(size_t limit) : limit_(limit) {}

  bool Full() const { return full_; }
  std::basic_string<Char> Take() { return std::move(out_); }

  void Append(std::basic_string_view<Char> text) {
    if (full_) return;
    const size_t room = limit_ - out_.size();
    if (text.size() > room) {
      text = CutAt(text, room);
      // Set even if the cut left a unit or more unused. With a limit of 3, "a€" leaves just "a",
      // and a following "b" must not slip in behind the gap.
      full_ = true;
    }
    out_.append(text);
    if (out_.size() == limit_) full_ = true;
  }

  void AppendAscii(std::string_view text) {
    // Copies unit by unit without decoding, which is right only for ASCII input.
    std::basic_string<Char> converted(text.begin(), text.end());
    Append(converted);
  }

  void Pad(size_t count, Char fill) {
    if (full_) return;
    const size_t room = limit_ - out_.size();
    out_.append(std::min(count, room), fill);
    if (out_.size() == limit_) full_ = true;
  }

  // Lays out prefix (sign, "0x") and body in the field width.
  void AppendField(const Spec& spec, std::string_view prefix, std::basic_string_view<Char> body,
                   bool zeroPad) {
    // Counted in units, not visible characters: "€" takes three of a narrow field's width.
    const size_t length = prefix.size() + body.size();
    const size_t padding = spec.width > length ? spec.width - length : 0;
    // Left alignment is tested first and so wins over zero padding.
    if (spec.left) {
      AppendAscii(prefix);
      Append(body);
      Pad(padding, Char(' '));
    } else if (zeroPad) {
      // The prefix goes before the zeros: -42 in width 5 becomes "-0042", not "00-42".
      AppendAscii(prefix);
      Pad(padding, Char('0'));
      Append(body);
    } else {
      Pad(padding, Char(' '));
      AppendAscii(prefix);
      Append(body);
    }
  }

 private:
  size_t limit_;
  bool full_ = false;
  std::basic_string<Char> out_;
};

// Tests the range directly, so the locale has no influence and other Unicode digits do not count.
template <typename Char>
bool IsDigit(Char c) {
  return c >= Char('0') && c <= Char('9');
}

// Reads digits, capping the value at cap.
template <typename Char>
size_t ReadNumber(std::basic_string_view<Char> format, size_t& i, size_t cap) {
  size_t value = 0;
  while (i < format.size() && IsDigit(format[i])) {
    const size_t digit = static_cast<size_t>(format[i] - Char('0'));
    // The comparison comes before the multiplication, so the value cannot overflow. With cap 100,
    // value 10 and digit 5, 10 > 95 / 10 gives 100. If the cap is below the digit, the subtraction
    // wraps and min does the capping.
    value = value > (cap - digit) / 10 ? cap : std::min(cap, value * 10 + digit);
    // Digits past the cap are still consumed; otherwise they would be taken for the size prefix or
    // letter.
    ++i;
  }
  return value;
}

// Parses the conversion that starts at format[start] == '%'. Returns false for an unsupported form; i is left
// after the last unit that belongs to the conversion.
template <typename Char>
bool ParseSpec(std::basic_string_view<Char> format, size_t& i, size_t limit, Spec& spec) {
  // Reading past the end yields 0, which matches no flag, digit or letter, so a format cut off in
  // the middle ends as unsupported.
  const auto at = [&](size_t index) { return index < format.size() ? format[index] : Char(0); };
  // Flags may come in any order and repeat. A leading 0 is taken here, so in "%05d" the width is 5
  // with the zero flag set.
  for (;; ++i) {
    const Char c = at(i);
    if (c == Char('-')) {
      spec.left = true;
    } else if (c == Char('+')) {
      spec.plus = true;
    } else if (c == Char(' ')) {
      spec.space = true;
    } else if (c == Char('0')) {
      spec.zero = true;
    } else if (c == Char('#')) {
      spec.alternate = true;
    } else {
      break;
    }
  }
  // Capped at the limit, and within what to_chars takes as a precision.
  const size_t cap = std::min<size_t>(limit, 1000000000);
  spec.width = ReadNumber(format, i, cap);
  if (at(i) == Char('.')) {
    ++i;
    spec.hasPrecision = true;
    // A point without digits means precision 0, as in "%.f".
    spec.precision = ReadNumber(format, i, cap);
  }
  const Char size = at(i);
  if (size == Char('h')) {
    ++i;
    spec.bits = 16;
    if (at(i) == Char('h')) {
      ++i;
      spec.bits = 8;
    }
  } else if (size == Char('l')) {
    ++i;
    spec.bits = 64;
    if (at(i) == Char('l')) ++i;
  } else if (size == Char('z')) {
    ++i;
    spec.bits = 64;
  } else if (size == Char('I')) {
    // All three characters are checked before i moves, so on failure the scan resumes at the "I"
    // and prints it as plain text.
    if (at(i + 1) == Char('6') && at(i + 2) == Char('4')) {
      spec.bits = 64;
    } else if (at(i + 1) == Char('3') && at(i + 2) == Char('2')) {
      spec.bits = 32;
    } else {
      return false;
    }
    i += 3;
  }
  static constexpr std::string_view kLetters = "diuxXocsfFeEgG%";
  const Char letter = at(i);
  // The range test must precede the cast: the wide unit 0x0164 would otherwise shrink to 0x64 and
  // pass as "d".
  if (letter == Char(0) || letter > Char(0x7F) ||
      kLetters.find(static_cast<char>(letter)) == std::string_view::npos) {
    // The rejected letter is not consumed. If it is a "%", it can start a conversion of its own.
    return false;
  }
  spec.letter = static_cast<char>(letter);
  ++i;
  return true;
}

// Returns the digits without sign or "0x"; Convert builds these from the two output flags. For d
// and i the size prefix is ignored and the argument's full value is used.
std::string IntegerDigits(const Spec& spec, const FormatArgument& argument, bool& negative, bool& zero) {
  const uint64_t bits = argument.Bits();
  uint64_t magnitude = bits;
  negative = false;
  const bool isSigned = spec.letter == 'd' || spec.letter == 'i';
  if (isSigned) {
    negative = argument.IsNegative();
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // 2^63 has no signed form.
    if (negative) magnitude = 0 - bits;
  } else if (argument.IsNegative() && spec.bits < 64) {
    // -1 gives ffffffff under "%x" and ff under "%hhx". Only negative values are reduced: 70000
    // under "%hu" stays 70000. At 64 bits the value is already right, and the shift would be
    // undefined.
    magnitude = bits & ((uint64_t{1} << spec.bits) - 1);
  }
  zero = magnitude == 0;
  const int base = spec.letter == 'o' ? 8 : (spec.letter == 'x' || spec.letter == 'X') ? 16 : 10;
  // Octal is the longest form, with 22 digits for 64 bits.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, base);
  std::string digits(buffer, result.ptr);
  if (spec.letter == 'X')
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
  if (spec.hasPrecision) {
    // An explicit precision of 0 prints the value 0 as no digits at all; the field width still
    // applies.
    if (spec.precision == 0 && magnitude == 0) digits.clear();
    if (digits.size() < spec.precision) digits.insert(0, spec.precision - digits.size(), '0');
  }
  // Comes after the precision, whose zeros may already supply the leading 0: 8 under "%#.3o" is
  // "010". It also restores a "0" when the digits were cleared.
  if (spec.alternate && spec.letter == 'o' && (digits.empty() || digits[0] != '0')) digits.insert(0, 1, '0');
  return digits;
}

std::string ToChars(double value, std::chars_format format, size_t precision) {
  // The largest double has 309 digits before the point, so 340 leaves room for these, the point
  // and an exponent, with the precision added for the decimals.
  std::vector<char> buffer(340 + precision);
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, static_cast<int>(precision));
  return std::string(buffer.data(), result.ptr);
}

// The digits of a finite, non-negative value under f e g and their upper-case forms.
std::string FloatDigits(const Spec& spec, double value) {
  const size_t precision = spec.hasPrecision ? spec.precision : 6;
  // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case form, so each style is
  // handled once.
  const char kind = static_cast<char>(spec.letter | 0x20);
  std::string text;
  if (!std::isfinite(value)) {
    text = std::isnan(value) ? "nan" : "inf";
  } else if (kind == 'f') {
    text = ToChars(value, std::chars_format::fixed, precision);
    if (spec.alternate && precision == 0) text.push_back('.');
  } else if (kind == 'e') {
    text = ToChars(value, std::chars_format::scientific, precision);
    // The point belongs after the single leading digit: "3e+00" becomes "3.e+00".
    if (spec.alternate && precision == 0) text.insert(1, 1, '.');
  } else {
    // For g the precision counts significant digits, and 0 is treated as 1.
    const size_t significant = std::max<size_t>(precision, 1);
    if (!spec.alternate) {
      text = ToChars(value, std::chars_format::general, significant);
    } else {
      // '#' keeps trailing zeros: the style choice of %g without the zero removal.
      const std::string scientific = ToChars(value, std::chars_format::scientific, significant - 1);
      // The exponent is taken after rounding. With three significant digits 9.996 becomes
      // "1.00e+01", so the exponent is 1 and the fixed form has 3 - 1 - 1 = 1 decimal: "10.0".
      const int64_t exponent = std::stoll(scientific.substr(scientific.find('e') + 1));
      if (exponent >= -4 && exponent < static_cast<int64_t>(significant)) {
        text = ToChars(value, std::chars_format::fixed,
                       static_cast<size_t>(static_cast<int64_t>(significant) - 1 - exponent));
        // With no decimals left the point is added by hand: 100 at three digits becomes "100.".
        if (text.find('.') == std::string::npos) text.push_back('.');
      } else {
        text = scientific;
        if (text.find('.') == std::string::npos) text.insert(1, 1, '.');
      }
    }
  }
  // Covers the exponent letter as well as "inf" and "nan".
  if (spec.letter == 'F' || spec.letter == 'E' || spec.letter == 'G') {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  }
  return text;
}

// Each byte becomes one unit, so this suits the ASCII digits made above, not UTF-8 text.
template <typename Char>
std::basic_string<Char> Widen(std::string_view text) {
  return std::basic_string<Char>(text.begin(), text.end());
}

// Writes one conversion; false when the argument does not fit it.
template <typename Char>
bool Convert(Formatter<Char>& out, const Spec& spec, const FormatArgument& argument) {
  const Kind kind = argument.GetKind();
  // A wide character also counts as a number, so "%d" prints its code unit value.
  const bool isInteger = kind == Kind::Integer || kind == Kind::WideChar;
  switch (spec.letter) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
      if (!isInteger) return false;
      bool negative = false;
      bool zero = false;
      const std::string digits = IntegerDigits(spec, argument, negative, zero);
      std::string prefix;
      if (spec.letter == 'd' || spec.letter == 'i') {
        if (negative) {
          prefix = "-";
        } else if (spec.plus) {
          prefix = "+";
        } else if (spec.space) {
          prefix = " ";
        }
      } else if (spec.alternate && !zero && (spec.letter == 'x' || spec.letter == 'X')) {
        prefix = spec.letter == 'x' ? "0x" : "0X";
      }
      // A precision switches zero padding off: 7 under "%05.3d" is "  007".
      out.AppendField(spec, prefix, Widen<Char>(digits), spec.zero && !spec.left && !spec.hasPrecision);
      return true;
    }
    case 'c': {
      // A UTF-16 unit may not fit a single byte, so narrow output refuses it instead of truncating
      // it.
      if (kind == Kind::WideChar && sizeof(Char) == 1) return false;
      if (!isInteger) return false;
      const Char unit = static_cast<Char>(argument.Bits());
      // The explicit length of 1 lets a value of 0 be written as a unit instead of ending the
      // text.
      out.AppendField(spec, "", std::basic_string_view<Char>(&unit, 1), false);
      return true;
    }
    case 's': {
      std::basic_string_view<Char> text;
      if constexpr (sizeof(Char) == 1) {
        // Text is not converted between encodings: narrow output takes only narrow text, and wide
        // output only wide text.
        if (kind != Kind::Narrow) return false;
        text = argument.Narrow();
      } else {
        if (kind != Kind::Wide) return false;
        text = argument.Wide();
      }
      // Precision counts units but keeps code points whole: "%.2s" of the three-byte "€" writes
      // nothing.
      if (spec.hasPrecision) text = CutAt(text, spec.precision);
      out.AppendField(spec, "", text, false);
      return true;
    }
    // Only the floating-point letters arrive here, because Format handles "%" itself. Integers are
    // accepted and converted.
    default: {
      double value = 0.0;
      if (kind == Kind::Float) {
        value = argument.Float();
      } else if (isInteger) {
        value = argument.IsNegative() ? static_cast<double>(static_cast<int64_t>(argument.Bits()))
                                      : static_cast<double>(argument.Bits());
      } else {
        return false;
      }
      // Uses the sign bit, not a comparison with 0, so -0.0 keeps its minus sign.
      const bool negative = std::signbit(value);
      std::string prefix = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
      const std::string digits = FloatDigits(spec, std::fabs(value));
      // Infinity and NaN are padded with spaces even when the zero flag is set.
      out.AppendField(spec, prefix, Widen<Char>(digits), spec.zero && !spec.left && std::isfinite(value));
      return true;
    }
  }
}

template <typename Char>
std::basic_string<Char> Format(std::basic_string_view<Char> format,
                               std::initializer_list<FormatArgument> arguments, size_t limit) {
  Formatter<Char> out(limit);
  const FormatArgument* next = arguments.begin();
  size_t i = 0;
  // Stops as soon as the output is full, so the remaining conversions are not evaluated.
  while (i < format.size() && !out.Full()) {
    const size_t percent = format.find(Char('%'), i);
    if (percent != i) {
      out.Append(
          format.substr(i, percent == std::basic_string_view<Char>::npos ? format.size() - i : percent - i));
      if (percent == std::basic_string_view<Char>::npos) break;
      i = percent;
      continue;
    }
    size_t end = i + 1;
    Spec spec;
    // On failure end is at least one past the "%", so the loop moves on even for a lone "%" at the
    // end.
    if (!ParseSpec(format, end, limit, spec)) {
      out.Append(format.substr(i, end - i));
      i = end;
      continue;
    }
    const std::basic_string_view<Char> literal = format.substr(i, end - i);
    i = end;
    if (spec.letter == '%') {
      // Writes one "%" and uses no argument; flags and width, as in "%5%", have no effect.
      out.Append(std::basic_string_view<Char>(literal.data() + literal.size() - 1, 1));
      continue;
    }
    if (next == arguments.end()) {
      out.Append(literal);
      continue;
    }
    // A mismatched argument is still used up, so the conversions after it stay paired with their
    // own arguments.
    if (!Convert(out, spec, *next)) out.Append(literal);
    ++next;
  }
  return out.Take();
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArgument> arguments,
                       size_t limit) {
  return Format(format, arguments, limit);
}

std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArgument> arguments,
                          size_t limit) {
  return Format(format, arguments, limit);
}

}  // namespace qlx
