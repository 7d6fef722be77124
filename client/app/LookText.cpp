/*
 * Scans a text once from left to right and collects, as written, the language keys and icon codes
 * left in it. Each key or closed code is skipped as a whole after it is judged, so nothing inside
 * a code is reported separately.
 */
#include "client/app/LookText.h"

#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsKeyCharacter(char16_t c) { return IsLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.'; }

// The first characters of the codes that are no icon: colours, shadow, pen moves and links.
bool IsOtherCode(char16_t first) {
  return first == u'!' || first == u'~' || first == u'^' || first == u'<' || first == u'*' || first == u':';
}

}  // namespace

std::vector<std::string> LookText::FindKeys(std::u16string_view text, const IconCheck& isIcon) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'$' && i + 1 < text.size() && IsLetter(text[i + 1])) {
      size_t end = i + 1;
      while (end < text.size() && IsKeyCharacter(text[end])) ++end;
      while (end > i + 1 && text[end - 1] == u'.') --end;
      // "$some.key." is cut to "$some.key" and reported, while "$name" has no inner dot and is
      // passed over.
      const std::u16string_view key = text.substr(i, end - i);
      if (key.find(u'.') != std::u16string_view::npos) found.push_back(WideToUtf8(key));
      // The loop's own step then lands on the first character after the key.
      i = end - 1;
      continue;
    }
    // A code needs "#{", content and "}".
    if (text[i] == u'#' && i + 3 < text.size() && text[i + 1] == u'{') {
      const size_t close = text.find(u'}', i + 2);
      // An unclosed or empty code skips only its "#", so a key further on is still found.
      if (close == std::u16string_view::npos || close == i + 2) continue;
      const std::u16string_view content = text.substr(i + 2, close - i - 2);
      // Without an isIcon check, each code that is not of another kind counts as unresolved.
      if (!IsOtherCode(content.front()) && !(isIcon && isIcon(WideToUtf8(content))))
        found.push_back(WideToUtf8(text.substr(i, close - i + 1)));
      i = close;
    }
  }
  return found;
}

}  // namespace qlx
