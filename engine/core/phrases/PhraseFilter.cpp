/*
 * Decides whether a text contains a forbidden word. The text is cut into runs of word characters;
 * each run is lowercased, folded so that look-alike spellings meet in one form, and compared with
 * the patterns until one matches. The patterns live in a process-wide list and are folded in place
 * by the first lookup, so both sides of a comparison have gone through the same fold.
 */
#include "engine/core/phrases/PhraseFilter.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/phrases/PhraseList.h"
#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

// Gives one representative for characters that look alike, and returns the others unchanged. No
// result is itself a case of this switch, so folding a text twice changes nothing more.
char16_t FoldUnit(char16_t unit) {
  switch (unit) {
    case u'0':
      return u'o';
    case u'3':
      return u'\u0437';
    case u'4':
      return u'\u0447';
    case u'\u0410':
    case u'\u0430':
      return u'a';
    case u'\u0412':
    case u'\u0431':
      return u'b';
    case u'\u0415':
    case u'\u0435':
      return u'e';
    case u'\u0418':
    case u'\u0438':
      return u'u';
    case u'\u041A':
    case u'\u043A':
      return u'k';
    case u'\u041C':
    case u'\u043C':
      return u'm';
    case u'\u041D':
      return u'h';
    case u'\u041E':
    case u'\u043E':
      return u'o';
    case u'\u0420':
    case u'\u0440':
      return u'p';
    case u'\u0421':
    case u'\u0441':
      return u'c';
    case u'\u0422':
      return u't';
    case u'\u0423':
    case u'\u0443':
      return u'y';
    case u'\u0425':
    case u'\u0445':
      return u'x';
    case u'\u0433':
      return u'r';
    case u'\u043F':
      return u'n';
    case u'\u0456':
      return u'i';
    default:
      return unit;
  }
}

// Removes at most one star from each end. For a lone "*" begin is 1 and end stays 1, so the star
// is not counted twice and the stem is empty.
std::u16string StripStars(const std::u16string& pattern) {
  size_t begin = pattern.empty() || pattern.front() != u'*' ? 0 : 1;
  size_t end = pattern.size();
  if (end > begin && pattern.back() == u'*') --end;
  return pattern.substr(begin, end - begin);
}

bool Matches(const std::u16string& pattern, const std::u16string& word) {
  const bool leading = !pattern.empty() && pattern.front() == u'*';
  const bool trailing = !pattern.empty() && pattern.back() == u'*';
  // Without a star the whole word must be equal, so "cat" does not take "cats".
  if (!leading && !trailing) return pattern == word;
  const std::u16string stem = StripStars(pattern);
  const size_t found = word.find(stem);
  if (found == std::u16string::npos) return false;
  // Without a leading star the word must begin with the stem: "cat*" takes "cats", found at 0, and
  // rejects "bobcat", found at 3.
  if (!leading && found != 0) return false;
  if (!trailing && (word.size() < stem.size() || found < word.size() - stem.size())) return false;
  return true;
}

}  // namespace

bool IsPhraseWordUnit(char16_t unit) {
  if ((unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z')) {
    return true;
  }
  // This range holds letters except the multiplication sign 0x00D7 and the division sign 0x00F7,
  // which therefore end a word.
  if (unit >= 0x00C0 && unit <= 0x00FF) return unit != 0x00D7 && unit != 0x00F7;
  if (unit >= 0x0100 && unit <= 0x024F) return true;
  if (unit >= 0x0370 && unit <= 0x03FF) return true;
  return unit >= 0x0400 && unit <= 0x052F;
}

void FoldLookAlikes(std::u16string& text) {
  for (char16_t& unit : text) unit = FoldUnit(unit);
}

bool MatchesPhraseList(const std::u16string& word) {
  if (word.empty()) return false;
  PhraseList& list = PhraseList::Instance();
  // The flag keeps later lookups from walking the list again. SetPatternsForTest clears it, so
  // replaced patterns are folded at the next lookup.
  if (!list.IsFolded()) {
    list.SetFolded();
    for (std::u16string& pattern : list.Patterns()) FoldLookAlikes(pattern);
  }
  // Works on a copy: "M0R0N" becomes "m0r0n" in the loop and "moron" after the fold, which equals
  // a built-in pattern.
  std::u16string folded = word;
  for (char16_t& unit : folded) {
    if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit - u'A' + u'a');
  }
  FoldLookAlikes(folded);
  for (const std::u16string& pattern : list.Patterns()) {
    if (!Matches(pattern, folded)) continue;
    // The log shows the pattern without its stars and the word in its folded spelling, not as it
    // was typed.
    LogLine(LogLevel::Info) << "found: " << WideToAnsi(StripStars(pattern))
                            << " phrase: " << WideToAnsi(folded);
    return true;
  }
  return false;
}

bool ContainsProfanity(const std::u16string& text) {
  if (text.size() < 2) return false;
  size_t start = 0;
  // Each pass skips separators and then takes one word, so "a, bc" is looked up as "a" and then as
  // "bc". The run is empty only when the text ends in separators, and the loop then stops.
  while (start < text.size()) {
    while (start < text.size() && !IsPhraseWordUnit(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && IsPhraseWordUnit(text[end])) ++end;
    if (end > start && MatchesPhraseList(text.substr(start, end - start))) return true;
    start = end;
  }
  return false;
}

}  // namespace qlx
