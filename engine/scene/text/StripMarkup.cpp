#include "engine/scene/text/StripMarkup.h"

#include "engine/core/text/TextHelpers.h"
#include "engine/scene/text/LineCodes.h"
#include "engine/scene/text/MarkupFlags.h"

namespace qlx {

namespace {

bool IsAsciiAlnum(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool RemovesInline(std::u16string_view content, uint32_t flags) {
  if (content.empty()) return (flags & kStripEmptyInline) != 0;
  const char16_t c = content.front();
  if ((flags & kStripColors) && c == u'!') return true;
  if ((flags & kStripShadows) && c == u'~') return true;
  if ((flags & kStripLinkCodes) && c == u':') return true;
  if ((flags & kStripUnderscoreCodes) && (c == u'_' || content.starts_with(u":_"))) return true;
  if ((flags & kStripPenMoves) && (c == u'*' || c == u'<' || c == u'^')) return true;
  if ((flags & kStripIcons) && IsAsciiAlnum(c)) return true;
  return false;
}

bool RemovesLine(std::u16string_view content, uint32_t flags) {
  if (content.empty()) return (flags & kStripEmptyLine) != 0;
  const char16_t c = content.front();
  if ((flags & kStripLineBackground) && c == u'!') return true;
  if ((flags & kStripLineFont) && c == u'@') return true;
  if ((flags & kStripLineAlignment) && c == u'*') return true;
  if ((flags & kStripLineOffset) && c == u'^') return true;
  return false;
}

// One backward pass over the codes that open with `open` and close with `close`; answers whether it
// removed anything.
bool StripPass(std::u16string& text, std::u16string_view open, char16_t close, uint32_t flags,
               bool inlineCodes, uint32_t loneFlag) {
  bool removed = false;
  size_t p = text.rfind(open);
  while (p != std::u16string::npos) {
    const size_t end = text.find(close, p + 2);
    if (end != std::u16string::npos) {
      const std::u16string_view content = std::u16string_view(text).substr(p + 2, end - p - 2);
      if (inlineCodes ? RemovesInline(content, flags) : RemovesLine(content, flags)) {
        text.erase(p, end + 1 - p);
        removed = true;
      }
    } else if (flags & loneFlag) {
      text.erase(p, 2);
      removed = true;
    }
    if (p == 0) break;
    p = text.rfind(open, p - 1);
  }
  return removed;
}

bool StripUntilStable(std::u16string& text, std::u16string_view open, char16_t close, uint32_t flags,
                      bool inlineCodes, uint32_t loneFlag) {
  bool any = false;
  while (StripPass(text, open, close, flags, inlineCodes, loneFlag)) any = true;
  return any;
}

}  // namespace

std::u16string StripMarkup(std::u16string_view source, uint32_t flags) {
  std::u16string text(source);
  if (flags & kStripLineEnds) {
    ReplaceAll(text, u"\n\r", u"\n");
    ReplaceAll(text, u"\r\n", u"\n");
    ReplaceAll(text, u"\r", u"\n");
  }
  const bool inlineCodes = (flags & 0x403Fu) != 0;
  const bool lineCodes = (flags & 0x8F00u) != 0;
  // Removing a code of one level can join a code of the other: repeat both until nothing changes.
  for (bool changed = true; changed;) {
    changed = false;
    if (inlineCodes) changed |= StripUntilStable(text, u"#{", u'}', flags, true, kStripEmptyInline);
    if (lineCodes) changed |= StripUntilStable(text, u"#[", u']', flags, false, kStripEmptyLine);
  }
  if (flags & kStripTrailingBlanks) {
    const size_t last = text.find_last_not_of(u' ');
    text.erase(last == std::u16string::npos ? 0 : last + 1);
  }
  return text;
}

std::u16string StripLinkMarkup(std::u16string_view source) {
  std::u16string text(source);
  for (;;) {
    std::u16string next;
    bool first = true;
    for (const std::u16string& line : SplitWideLines(text)) {
      if (!first) next += u'\n';
      first = false;
      next += RemoveLineCodes(line, nullptr);
    }
    next = StripMarkup(next, kStripLinks);
    if (next == text) return next;
    text = std::move(next);
  }
}

}  // namespace qlx
