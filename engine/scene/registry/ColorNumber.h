#pragma once

#include <cstdint>
#include <string_view>

namespace qlx {

// A colour number as strtoul with base 0 reads it: leading blanks, a sign, then "0x" hexadecimal, a
// leading "0" octal or decimal, up to the first character that does not fit. Saturates at 0xFFFFFFFF;
// a minus sign negates modulo 2^32 ("-1" is 0xFFFFFFFF). No digits give 0.
uint32_t ParseColorNumber(std::string_view text);

// The decimal reading of a colour word as atoi reads it, clamped to the int32 range, taken as 32 bits.
uint32_t ParseColorDecimal(std::string_view text);

}  // namespace qlx
