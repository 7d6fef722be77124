#pragma once

#include <string>

namespace qlx {

// True when some word of the text matches the phrase list; texts shorter than 2 units never do.
bool ContainsProfanity(const std::u16string& text);

// True when the word matches a pattern of the phrase list (folds the list on first use).
bool MatchesPhraseList(const std::u16string& word);

// Replaces look-alike characters (Cyrillic letters that look Latin, 0, 3 and 4) in place.
void FoldLookAlikes(std::u16string& text);

// Letters and digits that make up a word: ASCII, Latin-1, Latin Extended-A/B, Greek and Cyrillic letters.
bool IsPhraseWordUnit(char16_t unit);

}  // namespace qlx
