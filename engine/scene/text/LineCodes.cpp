#include "engine/scene/text/LineCodes.h"

#include <algorithm>

#include "engine/core/text/TextConversion.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/text/MarkupNumber.h"
#include "engine/scene/text/RichTextLine.h"

namespace qlx {

namespace {

// Vertical offsets of line codes stay within this many pixels.
constexpr int32_t kOffsetLimit = 65536;

}  // namespace

std::u16string RemoveLineCodes(std::u16string_view line,
                               const std::function<void(std::u16string_view content)>& apply) {
  std::u16string text(line);
  // An open code is no code: it and the rest of the line only go.
  const size_t open = TakeLineCodes(text, apply);
  if (open != std::u16string::npos) text.erase(open);
  return text;
}

size_t TakeLineCodes(std::u16string& text, const std::function<void(std::u16string_view content)>& apply) {
  size_t from = 0;
  for (;;) {
    const size_t open = text.find(u"#[", from);
    if (open == std::u16string::npos) return open;
    const size_t close = text.find(u']', open + 2);
    if (close == std::u16string::npos) return open;
    if (apply) apply(std::u16string_view(text).substr(open + 2, close - open - 2));
    text.erase(open, close + 1 - open);
    // Text before the removed code holds no "#[" but its last "#" may meet a "[" that follows now.
    from = open > 0 ? open - 1 : 0;
  }
}

void ApplyLineCode(std::u16string_view content, RichTextLine& line) {
  if (content.empty()) return;
  const std::u16string_view rest = content.substr(1);
  switch (content.front()) {
    case u'!':
      line.background = rest.empty() ? 0u : ColorManager::Instance().GetColor(WideToUtf8(rest), 0u);
      break;
    case u'@':
      line.fontSlot = rest.empty() ? 0 : ParseMarkupInt(rest);
      break;
    case u'*':
      line.alignment = rest.empty() ? 1 : ParseMarkupInt(rest);
      break;
    case u'^': {
      const int32_t offset = std::clamp(ParseMarkupInt(rest), -kOffsetLimit, kOffsetLimit);
      line.sharesRow = offset == 0;
      line.extraOffset = static_cast<float>(offset);
      break;
    }
    default:
      break;
  }
}

}  // namespace qlx
