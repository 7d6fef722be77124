#include "engine/gui/text/WrapText.h"

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/log/LogLine.h"
#include "engine/gui/text/LineMeasure.h"
#include "engine/gui/text/TokenizeForWrap.h"
#include "engine/scene/text/Font.h"

namespace qlx {

namespace {

constexpr float kSlack = 5.0f;

void EraseLeadingSpaces(std::u16string& token) {
  const size_t first = token.find_first_not_of(u' ');
  token.erase(0, first == std::u16string::npos ? token.size() : first);
}

}  // namespace

std::u16string& WrapText(std::u16string& out, std::u16string_view text, float width, int32_t slot,
                         int32_t maxWordLength, std::vector<std::u16string>* lines) {
  const std::vector<std::u16string> tokens = TokenizeForWrap(text, maxWordLength);
  IntrusivePtr<Font> font = Font::GetByIndex(slot);
  if (!font) {
    font = Font::GetByIndex(0);
    if (!font) {
      LogLine(LogLevel::Warning) << "WrapText: no font in slot " << slot << " nor in slot 0";
      width = 0.0f;
    }
    slot = 0;
  }
  out.clear();
  if (lines != nullptr) lines->clear();

  bool afterMarkup = false;
  size_t next = 0;
  bool firstLine = true;
  // Each line is laid once as it grows: a measure lays only the tokens added since the last.
  LineMeasure measure(slot);
  while (next < tokens.size()) {
    std::u16string line;
    float measured = 0.0f;
    measure.Clear();
    while (next < tokens.size()) {
      std::u16string token = tokens[next];
      const bool lineBreak = token == u"\n";
      bool laid = false;
      // A line break ends the line wherever it stands; it is never measured.
      if (width > 1.0f && !token.empty() && !lineBreak) {
        const bool markup = token.front() == u'#';
        if (markup || afterMarkup) {
          measured = measure.Extend(token);
          laid = true;
        } else {
          measured += font->GetTextWidth(token);
        }
        if (width + kSlack <= measured && !line.empty()) break;
      }
      ++next;
      afterMarkup = !token.empty() && token.front() == u'#';
      if (lineBreak) break;
      if (line.empty()) {
        const size_t length = token.size();
        EraseLeadingSpaces(token);
        // The line was empty: the measure drops the blanks by starting again.
        if (laid && token.size() != length) {
          measure.Clear();
          laid = false;
        }
      }
      line += token;
      if (!laid) measure.Append(token);
    }
    if (!firstLine) out.push_back(u'\n');
    out += line;
    firstLine = false;
    if (lines != nullptr) lines->push_back(std::move(line));
  }
  return out;
}

}  // namespace qlx
