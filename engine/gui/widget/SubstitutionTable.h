#pragma once

#include <map>
#include <string>

#include "engine/core/base/Singleton.h"

namespace qlx {

// Typed words that edit boxes with substitution replace as they are typed, ordered by key. It starts
// empty; nothing in the program adds entries.
class SubstitutionTable {
 public:
  static SubstitutionTable& Instance() { return Singleton<SubstitutionTable>::Instance(); }

  // Only for a buffer longer than one character: the first key in order that the buffer ends with
  // becomes the buffer, and its replacement is answered. Empty when no key matches.
  std::u16string Find(std::u16string& typed) const;

  // Test infrastructure: the program has no entries.
  void AddForTest(const std::u16string& typed, const std::u16string& replacement);

 private:
  std::map<std::u16string, std::u16string> entries_;
};

}  // namespace qlx
