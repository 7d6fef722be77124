#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/text/FormatArgument.h"

namespace qlx {

// The typed, bounded formatter for formats that come from data or language files.
//
// Conversions d i u x X o c s f F e E g G %, flags - + space 0 #, digit width and precision, prefixes
// h hh l ll I64 I32 z. A conversion whose argument is missing, of the wrong kind or text of the other width,
// and an unsupported form (%n, %p, *, an unknown letter) are copied literally; a wrong argument is used up,
// an unsupported form uses none, surplus arguments are ignored. u x X o show a negative value modulo 2^32
// (2^16 with h, 2^8 with hh, 2^64 with l ll I64 z). Width and precision are capped at the limit; the output
// stops at limit code units without splitting a surrogate pair or a UTF-8 sequence.
std::string FormatText(std::string_view format, std::initializer_list<FormatArgument> arguments,
                       size_t limit = 1000);
std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArgument> arguments,
                          size_t limit = 1000);

}  // namespace qlx
