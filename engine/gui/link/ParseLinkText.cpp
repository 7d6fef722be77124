/*
 * Brings the text to a form that ends in a bar, so that each cut finds its end: ":item|5|red}"
 * becomes ":item|5|red|" and gives "item" with "5" and "red".
 */
#include "engine/gui/link/ParseLinkText.h"

namespace qlx {

bool ParseLinkText(std::u16string_view text, std::u16string& type, std::vector<std::u16string>& arguments) {
  type.clear();
  arguments.clear();
  if (text.size() < 2) return false;
  std::u16string link(text);
  if (link.back() == u'}') link.pop_back();
  if (link.empty() || link.back() != u'|') link.push_back(u'|');
  const size_t colon = link.find(u':');
  const size_t bar = link.find(u'|');
  if (colon == std::u16string::npos || bar < colon) return false;
  type = link.substr(colon + 1, bar - colon - 1);
  for (size_t start = bar + 1; start < link.size();) {
    const size_t next = link.find(u'|', start);
    // Two bars in a row give an empty argument.
    arguments.push_back(link.substr(start, next - start));
    start = next + 1;
  }
  return true;
}

}  // namespace qlx
