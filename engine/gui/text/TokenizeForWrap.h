#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// Splits a text into the pieces lines break between: words (with single break characters between and
// after their letters), runs of other characters, "\n" and whole markup codes. With a maximum word
// length above 0 a longer piece is cut to it ("..." after a cut word); markup codes are never cut.
std::vector<std::u16string> TokenizeForWrap(std::u16string_view text, int32_t maxWordLength);

}  // namespace qlx
