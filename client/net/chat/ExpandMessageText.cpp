/*
 * Splits a message at its "|"s, replaces each part that names a text, area or clan, and then fills
 * the first part's "%s" slots with the others. Parts are transformed before they are joined, so a
 * code is recognised only when it starts its part.
 */
#include "client/net/chat/ExpandMessageText.h"

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"

namespace qlx {

namespace {

constexpr size_t kMinExpandLength = 4;

std::u16string TransformMessagePart(std::u16string part) {
  if (part.size() >= 4 && part.front() == u'$') return Localize(part);
  if (part.size() < 3 || part[1] != u'~') return part;
  if (part.front() == u'A') {
    const auto id = static_cast<int16_t>(WStringToInt(std::u16string_view(part).substr(2)));
    const IntrusivePtr<LocationArea> area = LocationManager::Instance().Find(id, false);
    if (area) return area->GetTitle();
  } else if (part.front() == u'C') {
    const auto id = static_cast<uint16_t>(WStringToInt(std::u16string_view(part).substr(2)));
    const IntrusivePtr<ClanTagBlock> tags = ModelHooksRegistry::Get().ClanTags();
    const IntrusivePtr<ClanTag> tag = tags ? tags->Find(id) : nullptr;
    if (tag) return tag->GetDisplayName();
  }
  // An id that finds nothing, or a missing tag block, leaves the part as written, such as "A~12".
  return part;
}

// The parts between the "|"s that lie outside markup, the text taken as closed by one more "|". An
// opener needs four characters from its "#" in the closed text; an unclosed one runs to the text's end.
std::vector<std::u16string> SplitMessageParts(std::u16string_view text) {
  const size_t closedSize = text.size() + 1;
  std::vector<std::u16string> parts;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    // The imagined closing "|" counts as the fourth character: "#{a" at the end of the text is an
    // opener, a bare "#{" there is plain text.
    if (text[i] == u'#' && i + 3 < closedSize && text[i + 1] == u'{') {
      const size_t close = text.find(u'}', i + 2);
      // Jumping past the "}" keeps the bar inside "#{:nick|Bob}" from splitting the message.
      i = close == std::u16string_view::npos ? text.size() : close + 1;
      continue;
    }
    if (text[i] == u'|') {
      parts.push_back(TransformMessagePart(std::u16string(text.substr(start, i - start))));
      start = i + 1;
    }
    ++i;
  }
  // The closing "|" ends the last part.
  parts.push_back(TransformMessagePart(std::u16string(text.substr(start))));
  return parts;
}

}  // namespace

std::u16string ExpandMessageText(std::u16string_view text) {
  if (text.size() < kMinExpandLength) return std::u16string(text);
  // There is at least one part, even without a "|", so front() below is valid.
  std::vector<std::u16string> parts = SplitMessageParts(text);
  std::u16string result = std::move(parts.front());
  // Reaches what the split left: a first part under 4 characters, or one whose localised text
  // itself begins with "$".
  if (!result.empty() && result.front() == u'$') result = Localize(result);
  size_t next = 1;
  size_t searchFrom = 0;
  for (; next < parts.size(); ++next) {
    const size_t slot = result.find(u"%s", searchFrom);
    if (slot == std::u16string::npos) break;
    result.replace(slot, 2, parts[next]);
    // Searching on behind the inserted text keeps a "%s" inside an argument from being filled by
    // the next one. With "%s hits %s|Ann|Bob" the first slot is 0, the search goes on from 3,
    // finds 9 and gives "Ann hits Bob".
    searchFrom = slot + parts[next].size();
  }
  // Arguments left over get their bar back, so "Hello|Bob" comes out as it went in.
  for (; next < parts.size(); ++next) {
    result += u'|';
    result += parts[next];
  }
  return result;
}

}  // namespace qlx
