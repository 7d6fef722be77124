#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

// One argument of FormatText: an integer (bool as 0/1), a float, a wide character, or narrow or wide text.
// Text is held by view: an argument lives only for the call it is built for.
class FormatArgument {
 public:
  enum class Kind { Integer, Float, WideChar, Narrow, Wide };

  FormatArgument(char16_t value) : kind_(Kind::WideChar), bits_(value) {}
  FormatArgument(bool value) : kind_(Kind::Integer), bits_(value ? 1 : 0) {}
  // A char counts as its byte value.
  FormatArgument(char value) : kind_(Kind::Integer), bits_(static_cast<unsigned char>(value)) {}
  template <std::signed_integral T>
  FormatArgument(T value)
      : kind_(Kind::Integer),
        negative_(value < 0),
        bits_(static_cast<uint64_t>(static_cast<int64_t>(value))) {}
  template <std::unsigned_integral T>
  FormatArgument(T value) : kind_(Kind::Integer), bits_(value) {}
  template <std::floating_point T>
  FormatArgument(T value) : kind_(Kind::Float), float_(static_cast<double>(value)) {}
  FormatArgument(const char* text) : kind_(Kind::Narrow), narrow_(text == nullptr ? "" : text) {}
  FormatArgument(std::string_view text) : kind_(Kind::Narrow), narrow_(text) {}
  FormatArgument(const std::string& text) : kind_(Kind::Narrow), narrow_(text) {}
  FormatArgument(const char16_t* text) : kind_(Kind::Wide), wide_(text == nullptr ? u"" : text) {}
  FormatArgument(std::u16string_view text) : kind_(Kind::Wide), wide_(text) {}
  FormatArgument(const std::u16string& text) : kind_(Kind::Wide), wide_(text) {}

  Kind GetKind() const { return kind_; }
  // Integer and wide character arguments: the value's sign and the value modulo 2^64.
  bool IsNegative() const { return negative_; }
  uint64_t Bits() const { return bits_; }
  double Float() const { return float_; }
  std::string_view Narrow() const { return narrow_; }
  std::u16string_view Wide() const { return wide_; }

 private:
  Kind kind_;
  bool negative_ = false;
  uint64_t bits_ = 0;
  double float_ = 0.0;
  std::string_view narrow_;
  std::u16string_view wide_;
};

}  // namespace qlx
