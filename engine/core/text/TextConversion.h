#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

// Code pages of ToNarrow/ToWide. The "ANSI" code page is UTF-8 here.
enum class CodePage { Ansi, Utf8 };

// UTF-8 → UTF-16. Invalid input (overlong forms, truncated sequences, lone continuation bytes, encoded
// surrogates, values above U+10FFFF) gives one U+FFFD per maximal invalid subpart. Ends at the first zero.
std::u16string Utf8ToWide(std::string_view text);
// UTF-16 → UTF-8. A lone surrogate gives U+FFFD.
std::string WideToUtf8(std::u16string_view text);
// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, uint32_t codePoint);

// Conversion of the whole string through a code page.
std::string ToNarrow(std::u16string_view text, CodePage codePage);
// Conversion through a code page; the result ends at its first zero code unit.
std::u16string ToWide(std::string_view text, CodePage codePage);
// The conversion log lines use for wide parts.
std::string WideToAnsi(std::u16string_view text);

// Each byte becomes one code unit by sign extension (0xE9 → U+FFE9); meant for ASCII text.
std::u16string WidenString(std::string_view text);
// Each code unit becomes its low byte.
std::string NarrowString(std::u16string_view text);

// Copies in which only A–Z / a–z change.
std::string ToLower(std::string_view text);
std::u16string ToLower(std::u16string_view text);
std::string ToUpper(std::string_view text);

}  // namespace qlx
