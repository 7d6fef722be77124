#include "client/net/chat/SanitizeMessagePart.h"

#include <algorithm>
#include <utility>

#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

std::u16string SanitizeMessagePart(std::u16string_view text) {
  // A lone "#{" goes too: a "}" of the template after the part could close it into a link. Removing
  // one code can join another, so the rounds repeat until nothing changes.
  std::u16string result(text);
  for (;;) {
    std::u16string next = StripMarkup(StripLinkMarkup(result), kStripLinks | kStripEmptyInline);
    if (next == result) break;
    result = std::move(next);
  }
  std::replace(result.begin(), result.end(), u'|', u'\u00A6');
  if (!result.empty() && result.front() == u'$') result.insert(result.begin(), u' ');
  return result;
}

}  // namespace qlx
