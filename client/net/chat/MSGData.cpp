#include "client/net/chat/MSGData.h"

#include <algorithm>
#include <utility>

#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/ExpandMessageText.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/text/MeasureText.h"
#include "engine/gui/text/WrapText.h"

namespace qlx {

namespace {

constexpr int32_t kPlayerWordLimit = 50;
constexpr size_t kShortestLinkedNick = 4;
// A nick longer than any a player can take (a server's) is not linked: it is shown cut to this width.
constexpr size_t kLongestLinkedNick = 14;
constexpr float kLongNickWidth = 150.0f;

// A nick or key of outside origin widened for our markup: characters that could open, split or close a
// code become "?".
std::u16string WidenNick(std::string_view nick) {
  std::u16string wide = WidenString(nick);
  for (char16_t& c : wide) {
    if (c == u'#' || c == u'{' || c == u'}' || c == u'|') c = u'?';
  }
  return wide;
}

// The longest start of the text that fits the width with "..." after it, and the "...".
std::u16string CutToWidth(const std::u16string& text, float width, int32_t fontSlot) {
  const auto fits = [&](size_t length) {
    return MeasureText(fontSlot, text.substr(0, length) + u"...").x <= width;
  };
  if (MeasureText(fontSlot, text).x <= width) return text;
  return text.substr(0, LongestFittingLength(text.size(), fits)) + u"...";
}

std::u16string ChatLabel(int32_t kind, std::string_view key) {
  switch (kind) {
    case kChatBattleTeam:
      return Localize(u"$hierarchy.Message.ToAllies");
    case kChatModerators:
      return Localize(u"$hierarchy.Message.ToModer");
    case kChatClan:
      return Localize(u"$hierarchy.Message.ToClan");
    case kChatPrivate:
      return Localize(u"$hierarchy.Message.To") + WidenNick(key);
    default:
      return {};
  }
}

// Takes the header off the wrapped lines: it reserved its room on the first line, or on the first lines
// when the width is narrower than the header. Blanks the wrap dropped at a line start are skipped; lines
// the header filled alone go, except the first.
void CutHeader(std::vector<std::u16string>& lines, std::u16string_view header) {
  size_t matched = 0;
  size_t line = 0;
  while (line < lines.size() && matched < header.size()) {
    std::u16string& text = lines[line];
    size_t taken = 0;
    while (taken < text.size() && matched < header.size() && text[taken] == header[matched]) {
      ++taken;
      ++matched;
    }
    text.erase(0, taken);
    if (!text.empty() || line + 1 == lines.size()) break;
    while (matched < header.size() && header[matched] == u' ') ++matched;
    if (line > 0) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
    } else {
      ++line;
    }
  }
}

}  // namespace

MSGData::MSGData(std::string sender, std::string key, std::u16string text, int64_t time)
    : sender(std::move(sender)), key(std::move(key)), text(std::move(text)), time(time) {}

bool MSGData::IsFromSelf(std::string_view ownNick) const { return !IsSystem() && sender == ownNick; }

int32_t MSGData::Kind() const { return GetChannelKind(key); }

void MSGData::Format(std::vector<std::u16string>& lines, float width, int32_t fontSlot, bool showTime,
                     std::string_view ownNick) const {
  lines.clear();
  if (text.empty()) return;
  if (time == 0) showTime = false;
  std::u16string prefix;
  if (showTime) {
    const FileTimeParts parts = SplitFileTime(static_cast<uint64_t>(time));
    prefix = FormatText(u"[%02d:%02d:%02d] ", {parts.hour, parts.minute, parts.second});
  }
  const int32_t kind = Kind();
  const bool labelled = kind != kChatLocation && kind != kChatBattleAll;
  std::u16string wrapped;

  if (IsSystem()) {
    const std::u16string expanded = ExpandMessageText(text);
    std::u16string colour;
    if (expanded.starts_with(u"#{!")) {
      const size_t close = expanded.find(u'}');
      if (close != std::u16string::npos) colour = expanded.substr(0, close + 1);
    }
    WrapText(wrapped, prefix + expanded, width, fontSlot, 0, &lines);
    for (size_t i = 1; i < lines.size(); ++i) lines[i].insert(0, colour);
    return;
  }

  const bool own = IsFromSelf(ownNick);
  std::u16string bodyColour = own ? u"#{!0xFFDDDD00}" : u"#{!0xFFFEFEBA}";
  if (kind == kChatPrivate) bodyColour = u"#{!0xFF22FFFF}";
  const std::u16string headerColour = own ? u"#{!0xFFFFFF22}" : u"#{!0xFF22FF22}";
  std::u16string label;
  if (!showTime && labelled) {
    bodyColour = u"#{!0xFFFF8888}";
    label = ChatLabel(kind, key);
  }
  std::u16string nick = WidenNick(sender);
  if (nick.size() > kLongestLinkedNick) {
    nick = CutToWidth(nick, kLongNickWidth, fontSlot);
  } else if (nick.size() >= kShortestLinkedNick) {
    nick = u"#{:nick|" + nick + u"}";
  }
  const std::u16string header = prefix + nick + label + u": ";

  WrapText(wrapped, header + text, width, fontSlot, kPlayerWordLimit, &lines);
  CutHeader(lines, header);
  for (std::u16string& line : lines) line.insert(0, bodyColour);
  if (!lines.empty()) lines.front().insert(0, headerColour + header + u"#{!}");
}

}  // namespace qlx
