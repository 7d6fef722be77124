#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

// A copy of the text without the codes the flags (MarkupFlags.h) select. Removals repeat until a whole
// round removes nothing, so no selected code is left, also one that a removal joined.
std::u16string StripMarkup(std::u16string_view text, uint32_t flags);

// Text of outside origin made safe to lay out: no code that BuildRichText would hand to the link
// factory is left. Line codes go as BuildRichText removes them, line ends become "\n".
std::u16string StripLinkMarkup(std::u16string_view text);

// Text of outside origin that is embedded in our own markup: no code at all is left, and no unclosed
// opener that a later "}" of ours could close into a link.
std::u16string StripAllMarkup(std::u16string_view text);

}  // namespace qlx
