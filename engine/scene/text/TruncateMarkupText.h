#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qlx {

// The text cut to at most `length` characters, cut earlier where the cut would split a "#{" or "#[" code.
std::u16string TruncateMarkupText(std::u16string_view text, size_t length);

}  // namespace qlx
