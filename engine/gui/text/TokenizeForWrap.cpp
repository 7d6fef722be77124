#include "engine/gui/text/TokenizeForWrap.h"

#include "engine/core/phrases/PhraseFilter.h"

namespace qlx {

namespace {

constexpr std::u16string_view kBreakCharacters = u".,:;!?\"')-=%";
constexpr std::u16string_view kOpeningCharacters = u"\"'(";

bool IsBreak(char16_t c) { return kBreakCharacters.find(c) != std::u16string_view::npos; }
bool IsOpening(char16_t c) { return kOpeningCharacters.find(c) != std::u16string_view::npos; }

// "#{" or "#[" at i with at least four units from i on.
bool StartsMarkup(std::u16string_view text, size_t i) {
  return text.size() - i >= 4 && text[i] == u'#' && (text[i + 1] == u'{' || text[i + 1] == u'[');
}

std::u16string NormalizeLineBreaks(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\n' || c == u'\r') {
      // "\n\r" and "\r\n" are one break, a lone "\r" another.
      const char16_t partner = c == u'\n' ? u'\r' : u'\n';
      if (i + 1 < text.size() && text[i + 1] == partner) ++i;
      result.push_back(u'\n');
    } else {
      result.push_back(c);
    }
  }
  return result;
}

// The end of the markup code starting at i: after its closing character and one break character
// after it, or at the next "\n" or the end.
size_t MarkupEnd(std::u16string_view text, size_t i) {
  const char16_t closing = text[i + 1] == u'{' ? u'}' : u']';
  for (size_t j = i + 2; j < text.size(); ++j) {
    if (text[j] == u'\n') return j;
    if (text[j] == closing) return j + 1 < text.size() && IsBreak(text[j + 1]) ? j + 2 : j + 1;
  }
  return text.size();
}

// Cuts a token over the limit; a surrogate pair is never split.
void CutToken(std::u16string& token, bool word, int32_t maxWordLength) {
  const size_t limit = static_cast<size_t>(maxWordLength);
  if (token.size() <= limit) return;
  if (token.size() >= 3 && token[0] == u'#' && (token[1] == u'{' || token[1] == u'[')) return;
  size_t cut = limit;
  if (token[cut - 1] >= 0xD800 && token[cut - 1] <= 0xDBFF) cut = cut > 1 ? cut - 1 : cut + 1;
  token.resize(cut);
  if (word) token += u"...";
}

}  // namespace

std::vector<std::u16string> TokenizeForWrap(std::u16string_view source, int32_t maxWordLength) {
  const std::u16string text = NormalizeLineBreaks(source);
  const std::u16string_view view(text);
  std::vector<std::u16string> tokens;
  size_t i = 0;
  while (i < view.size()) {
    size_t end = i + 1;
    bool word = false;
    if (view[i] == u'\n') {
      // a token of its own
    } else if (StartsMarkup(view, i)) {
      end = MarkupEnd(view, i);
    } else {
      word = IsPhraseWordUnit(view[i]);
      if (!word && IsOpening(view[i]) && end < view.size() && IsPhraseWordUnit(view[end])) {
        word = true;
        ++end;
      }
      while (end < view.size()) {
        const char16_t c = view[end];
        if (c == u'\n' || StartsMarkup(view, end)) break;
        if (c != u'\'' && IsOpening(c) && end + 1 < view.size() && IsPhraseWordUnit(view[end + 1])) break;
        const bool sameClass = IsPhraseWordUnit(c) == word;
        const bool breakAfterLetter = IsBreak(c) && IsPhraseWordUnit(view[end - 1]);
        if (!sameClass && !(word && breakAfterLetter)) break;
        ++end;
      }
    }
    std::u16string token(view.substr(i, end - i));
    if (maxWordLength > 0) CutToken(token, word, maxWordLength);
    tokens.push_back(std::move(token));
    i = end;
  }
  return tokens;
}

}  // namespace qlx
