#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qlx {

// A number of a markup code: leading blanks, an optional sign, then "0x" hexadecimal, a leading "0"
// octal or decimal, up to the first character that does not fit; saturates at the int32 range; no
// digits give 0.
int32_t ParseMarkupInt(std::u16string_view text);

// A decimal number of a markup code, read without the locale; no number gives 0. Infinite and NaN
// readings are answered as they are: callers that place nodes check them.
double ParseMarkupFloat(std::u16string_view text);

}  // namespace qlx
