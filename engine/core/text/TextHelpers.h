#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// Keeps, in order, the bytes of text of code 32 or more that occur in allowed (every such byte when allowed
// is empty).
std::string FilterString(std::string_view text, std::string_view allowed);

// Replaces, in place, every occurrence of from by to, searching from the end towards the start; text made by
// a replacement is never searched again. An empty from leaves the text unchanged.
void StringReplaceAll(std::string& text, std::string_view from, std::string_view to);
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to);

bool EndsWith(std::u16string_view text, std::u16string_view tail);

// The longest length up to length whose start of a text fits, where fits holds for every length up to some
// point and for none after it (widths grow with the length); 0 when no start but the empty one fits. Asks
// fits about a logarithmic number of lengths.
size_t LongestFittingLength(size_t length, const std::function<bool(size_t)>& fits);

// Lines of a text; "\n\r", "\r\n" and "\r" count as "\n". Empty lines are kept: a text ending with a line
// break gives a last, empty line and an empty text gives one empty line.
std::vector<std::string> SplitLines(std::string_view text);
std::vector<std::u16string> SplitLines(std::u16string_view text);
std::vector<std::u16string> SplitWideLines(std::u16string_view text);

// "0x" and upper-case hexadecimal digits without leading zeros.
std::string FormatHex64(uint64_t value);
// Six decimals, independent of the locale.
std::string FloatToString(double value);
// Decimal digits with a leading "-" when negative, independent of the locale.
std::string Int64ToString(int64_t value);

}  // namespace qlx
