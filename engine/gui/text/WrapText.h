#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// Breaks a markup text into lines that fit the width (a line may overrun it by less than 5 px; a word
// wider than the width stands alone) in the font of the slot, slot 0 when that is empty. Words over
// the maximum length (0: none) are cut first. A width of 1 or less, or no font at all, breaks only at
// "\n". The out text is the lines joined by "\n"; the line list, when given, receives each line.
std::u16string& WrapText(std::u16string& out, std::u16string_view text, float width, int32_t slot,
                         int32_t maxWordLength, std::vector<std::u16string>* lines = nullptr);

}  // namespace qlx
