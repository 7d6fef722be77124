#pragma once

#include <string_view>

namespace qlx {

// True when the text is not empty and every character of it is in the set.
bool IsAllOf(std::u16string_view text, std::u16string_view set);

}  // namespace qlx
