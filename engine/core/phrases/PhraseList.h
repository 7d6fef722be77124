#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"

namespace qlx {

// The process-wide list of forbidden words and stems. A leading "*" lets the word end with the
// pattern, a trailing "*" lets it begin with it, both let it contain it; no star means equality.
// A singleton: it starts from the built-in list.
class PhraseList {
 public:
  static PhraseList& Instance();

  std::vector<std::u16string>& Patterns() { return patterns_; }
  bool IsFolded() const { return folded_; }
  void SetFolded() { folded_ = true; }

  // Replaces the patterns and clears the folded flag (tests).
  void SetPatternsForTest(std::vector<std::u16string> patterns);

 private:
  friend class Singleton<PhraseList>;
  PhraseList();

  std::vector<std::u16string> patterns_;
  bool folded_ = false;
};

}  // namespace qlx
