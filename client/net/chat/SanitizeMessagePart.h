#pragma once

#include <string>
#include <string_view>

namespace qlx {

// Outside text (titles, nicks, game texts) made safe to splice into a message template: no link markup
// and no unclosed "#{", every "|" becomes "¦" (U+00A6) so it cannot split the message, and a leading "$" gets
// a blank before it so it is never localised.
std::u16string SanitizeMessagePart(std::u16string_view text);

}  // namespace qlx
