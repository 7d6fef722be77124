#pragma once

#include <string>
#include <vector>

namespace qlx {

// The process-wide list of forbidden words and stems. A leading "*" lets the word end with the
// pattern, a trailing "*" lets it begin with it, both let it contain it; no star means equality.
class PhraseList {
 public:
  static PhraseList& Instance();

  std::vector<std::u16string>& Patterns() { return patterns_; }
  bool IsFolded() const { return folded_; }
  void SetFolded() { folded_ = true; }

  // Replaces the patterns and clears the folded flag (tests).
  void SetPatternsForTest(std::vector<std::u16string> patterns);
  // Puts the built-in list back (test reset).
  void ResetForTest();

 private:
  PhraseList();

  std::vector<std::u16string> patterns_;
  bool folded_ = false;
};

}  // namespace qlx
