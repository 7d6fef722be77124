#pragma once

#include <string>
#include <string_view>

namespace qlx {

// Expands a message text: a template and its arguments separated by "|" (outside markup). Parts of 4 or
// more characters starting with "$" are localised, "A~<id>" becomes a known area's title and "C~<id>" a
// known clan's name with its icon; each argument fills the next "%s" after the previous one, arguments
// without a "%s" are appended after a "|". Texts under 4 characters come back unchanged.
std::u16string ExpandMessageText(std::u16string_view text);

}  // namespace qlx
