#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qlx {

struct RichTextLine;

// Takes every "#[" … "]" code out of one line, searching again from the start after each removal; an
// "#[" without "]" takes the rest of the line. Each closed code's content goes to `apply`, in order.
std::u16string RemoveLineCodes(std::u16string_view line,
                               const std::function<void(std::u16string_view content)>& apply);

// RemoveLineCodes' walk up to the first "#[" without "]": the closed codes before it are taken out and
// their content goes to `apply`; answers where that open code now starts (npos when there is none).
size_t TakeLineCodes(std::u16string& text, const std::function<void(std::u16string_view content)>& apply);

// Applies one line code's content to the line: background bar, font slot, alignment, row sharing or
// vertical offset; anything else has no effect.
void ApplyLineCode(std::u16string_view content, RichTextLine& line);

}  // namespace qlx
