/*
 * Matches the end of a typed buffer against a key-ordered map and cuts the buffer down to the
 * matching key.
 */
#include "engine/gui/widget/SubstitutionTable.h"

namespace qlx {

std::u16string SubstitutionTable::Find(std::u16string& typed) const {
  if (typed.size() < 2) return std::u16string();
  for (const auto& [key, replacement] : entries_) {
    // An empty key would match every buffer.
    if (!key.empty() && typed.ends_with(key)) {
      typed = key;
      return replacement;
    }
  }
  return std::u16string();
}

void SubstitutionTable::AddForTest(const std::u16string& typed, const std::u16string& replacement) {
  entries_[typed] = replacement;
}

}  // namespace qlx
