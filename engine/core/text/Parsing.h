#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

// Parsing of configuration text, independent of the locale. Overflow clamps to the type's range.

// Leading white space, an optional sign and decimal digits; 0 when there are none.
int32_t ToInt(std::string_view text);
// 0 unless every character is one of "-0123456789"; then read as ToInt does ("5-3" gives 5).
int64_t StringToInt64(std::string_view text);
int64_t ToInt64(std::string_view text);
// ToInt, keeping the low 16 bits.
uint16_t StringToUShort(std::string_view text);
// True exactly for "1", "on", "yes" and "true", A–Z compared as a–z.
bool ParseBool(std::string_view text);
bool StringToBool(std::string_view text);
int32_t WStringToInt(std::u16string_view text);
// Leading white space, then a decimal or "0x" hexadecimal float, "inf" or "nan"; 0 when there is none.
double ToDouble(std::string_view text);

}  // namespace qlx
