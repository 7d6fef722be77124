#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/chat/ExpandMessageText.h"
#include "client/net/chat/MSGData.h"
#include "engine/scene/text/Font.h"

namespace qlx::fuzz {

inline bool StartsWith(const std::u16string& text, std::u16string_view start) {
  return text.size() >= start.size() && std::u16string_view(text).substr(0, start.size()) == start;
}

// Hostile UTF-16 text (the bytes in pairs, low byte first) through the message expansion and through the
// chat line formatting as a system line and as a player's line, wrapped with the block font at several
// widths. Aborts when a result breaks its contract. The caller loads the language, if any.
inline void RunChatExpand(const uint8_t* data, size_t size) {
  if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  const std::u16string expanded = ExpandMessageText(text);
  if (text.size() < 4 && expanded != text) std::abort();
  // Without a "|", a leading "$" or a "~" in second place, nothing is transformed.
  if (text.find(u'|') == std::u16string::npos && !StartsWith(text, u"$") &&
      !(text.size() > 1 && text[1] == u'~') && expanded != text)
    std::abort();

  const int64_t time = 134100000000000000;
  const MSGData system("", "", text, time);
  const MSGData player("nick1", "$bt", text, time);
  const MSGData own("abc", "nick2", text, 0);
  std::vector<std::u16string> lines;
  for (float width : {0.0f, 1.0f, 37.0f, 400.0f}) {
    system.Format(lines, width, 0, true, "abc");
    if (text.empty() && !lines.empty()) std::abort();
    player.Format(lines, width, 0, width > 1.0f, "abc");
    if (text.empty() != lines.empty()) std::abort();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!StartsWith(lines[i], i == 0 ? u"#{!0xFF22FF22}" : u"#{!0xFF")) std::abort();
    }
    own.Format(lines, width, 0, true, "abc");
    if (!lines.empty() && !StartsWith(lines[0], u"#{!0xFFFFFF22}abc to nick2: #{!}#{!0xFFFF8888}"))
      std::abort();
  }
}

}  // namespace qlx::fuzz
