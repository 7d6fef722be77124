#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// Splits a link text (":" type, then "|" and each argument, an optional closing "}") into its type and
// arguments. False, with both outputs emptied, for a text under 2 units, without ":" or with "|" before it.
bool ParseLinkText(std::u16string_view text, std::u16string& type, std::vector<std::u16string>& arguments);

}  // namespace qlx
