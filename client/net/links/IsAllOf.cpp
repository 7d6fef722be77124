/*
 * Tests a text against a character set, one UTF-16 unit at a time, refusing empty text.
 */
#include "client/net/links/IsAllOf.h"

#include <algorithm>

namespace qlx {

bool IsAllOf(std::u16string_view text, std::u16string_view set) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [set](char16_t c) { return set.find(c) != std::u16string_view::npos; });
}

}  // namespace qlx
