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

// One backward pass over the codes that open with `open` (two characters) and close with `close`;
// answers whether it removed anything. Each code is judged on the text as the codes after it left it.
// That text is kept as the untouched head of the input plus the rewritten tail, stored reversed so
// that moving the boundary and dropping a removed code from the tail's front cost only their length.
bool StripPass(std::u16string& text, std::u16string_view open, char16_t close, uint32_t flags,
               bool inlineCodes, uint32_t loneFlag) {
  bool removed = false;
  size_t head = text.size();  // text[0, head) is untouched
  std::u16string tail;        // the rest, last character first
  std::u16string content;
  const auto tailAt = [&](size_t i) { return tail[tail.size() - 1 - i]; };
  size_t p = text.rfind(open);
  while (p != std::u16string::npos) {
    while (head > p) tail.push_back(text[--head]);
    size_t end = 2;
    while (end < tail.size() && tailAt(end) != close) ++end;
    if (end < tail.size()) {
      content.clear();
      for (size_t i = 2; i < end; ++i) content.push_back(tailAt(i));
      if (inlineCodes ? RemovesInline(content, flags) : RemovesLine(content, flags)) {
        tail.resize(tail.size() - (end + 1));
        removed = true;
      }
    } else if (flags & loneFlag) {
      tail.resize(tail.size() - 2);
      removed = true;
    }
    if (p == 0) break;
    // The next code starts before p: across the boundary, or wholly in the head.
    if (text[p - 1] == open[0] && !tail.empty() && tailAt(0) == open[1]) {
      p = p - 1;
    } else {
      p = p >= 2 ? text.rfind(open, p - 2) : std::u16string::npos;
    }
  }
  if (!removed) return false;
  text.resize(head);
  text.append(tail.rbegin(), tail.rend());
  return true;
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

std::u16string StripAllMarkup(std::u16string_view source) {
  std::u16string text(source);
  for (;;) {
    std::u16string next = StripMarkup(StripLinkMarkup(text), kStripAll);
    if (next == text) return text;
    text = std::move(next);
  }
}

}  // namespace qlx
