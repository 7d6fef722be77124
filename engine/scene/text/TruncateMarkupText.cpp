#include "engine/scene/text/TruncateMarkupText.h"

namespace qlx {

namespace {

// Where the cut must move back to when a code opened at or before `length` closes at or after it.
bool CodeAcrossCut(std::u16string_view text, std::u16string_view open, char16_t close, size_t length,
                   size_t& cut) {
  const size_t start = text.rfind(open, length);
  if (start == std::u16string_view::npos) return false;
  const size_t end = text.find(close, start);
  if (end == std::u16string_view::npos || end < length) return false;
  cut = start;
  return true;
}

}  // namespace

std::u16string TruncateMarkupText(std::u16string_view text, size_t length) {
  if (length == 0) return std::u16string();
  if (text.size() <= length) return std::u16string(text);
  size_t cut = length;
  if (!CodeAcrossCut(text, u"#{", u'}', length, cut)) CodeAcrossCut(text, u"#[", u']', length, cut);
  return std::u16string(text.substr(0, cut));
}

}  // namespace qlx
