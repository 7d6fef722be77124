#pragma once

#include <string>
#include <string_view>

namespace qlx {

// Element text that any XML reader takes back as the same text: "&", "<" and ">" become entities; TAB, LF
// and CR become "&#9;", "&#10;" and "&#13;"; other control characters (below 0x20, and 0x7F) are dropped;
// each maximal invalid UTF-8 subpart, and the non-characters U+FFFE and U+FFFF, become U+FFFD. Any other
// text keeps its bytes.
std::string EscapeXml(std::string_view text);

}  // namespace qlx
