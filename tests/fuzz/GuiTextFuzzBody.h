#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/link/ParseLinkText.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/text/LineMeasure.h"
#include "engine/gui/text/MeasureText.h"
#include "engine/gui/text/TokenizeForWrap.h"
#include "engine/gui/text/WrapText.h"
#include "engine/scene/text/Font.h"

namespace qlx::fuzz {

// The language file the substitution runs over: keys that name themselves and each other.
inline const char* GuiTextFuzzLanguage() {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><hierarchy>"
         "<a>[$hierarchy.b and $hierarchy.a]</a><b>$hierarchy.c.</b><c>$hierarchy.a$hierarchy.a</c>"
         "<self>$hierarchy.self</self><twice>$hierarchy.twice $hierarchy.twice</twice>"
         "<dots>$hierarchy...</dots><ok>OK</ok></hierarchy>";
}

// Aborts when the growing line's measure of the text's first tokens differs from a measure of the whole
// line so far.
inline void CheckLineMeasure(std::u16string_view text) {
  constexpr size_t kTokens = 64;
  LineMeasure measure(0);
  std::u16string line;
  const std::vector<std::u16string> tokens = TokenizeForWrap(text, 0);
  for (size_t i = 0; i < tokens.size() && i < kTokens && tokens[i] != u"\n"; ++i) {
    line += tokens[i];
    if (measure.Extend(tokens[i]) != MeasureText(0, line).x) std::abort();
  }
}

// Hostile UTF-16 text (the bytes in pairs, low byte first) through link parsing, tokenizing, wrapping
// with the block font and substitution. Aborts when a result breaks its contract.
inline void RunGuiText(const uint8_t* data, size_t size, const LocaleManager& locale) {
  if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  std::u16string type;
  std::vector<std::u16string> arguments;
  if (ParseLinkText(text, type, arguments)) {
    if (type.find(u'|') != std::u16string::npos) std::abort();
    for (const auto& argument : arguments) {
      if (argument.find(u'|') != std::u16string::npos) std::abort();
    }
  }

  for (int32_t limit : {0, 5, 50}) {
    size_t units = 0;
    for (const std::u16string& token : TokenizeForWrap(text, limit)) {
      if (token.empty()) std::abort();
      units += token.size();
    }
    if (limit == 0 && units > text.size()) std::abort();
  }

  for (float width : {0.0f, 1.0f, 100.0f}) {
    std::u16string out;
    std::vector<std::u16string> lines;
    WrapText(out, text, width, 0, 5, &lines);
    std::u16string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) joined.push_back(u'\n');
      joined += lines[i];
    }
    if (joined != out) std::abort();
  }

  CheckLineMeasure(text);

  const std::u16string substituted = locale.Substitute(text);
  if (substituted.size() > std::max(text.size(), LocaleManager::kMaxSubstitutedLength)) std::abort();
}

}  // namespace qlx::fuzz
