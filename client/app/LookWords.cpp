/*
 * Groups the drawn glyphs of a text line into word boxes. Of cuts one line's run out of the view's
 * glyph list, pairs each box with its owner's character and hands the letters to Split. Split goes
 * over them twice, first for the line's height, then to join boxes until a space or a wide gap
 * ends the word.
 */
#include "client/app/LookWords.h"

#include <algorithm>

#include "client/app/LookView.h"

namespace qlx {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }

}  // namespace

std::vector<LookBox> LookWords::Split(const std::vector<Letter>& letters) {
  int32_t top = 0;
  int32_t bottom = 0;
  bool first = true;
  for (const Letter& letter : letters) {
    if (IsSpace(letter.character) || letter.box.IsEmpty()) continue;
    top = first ? letter.box.y1 : std::min(top, letter.box.y1);
    bottom = first ? letter.box.y2 : std::max(bottom, letter.box.y2);
    first = false;
  }
  // Half the line's height, rounded up: a height of 15 gives 8, so a gap of 7 joins and one of 8
  // splits.
  const int32_t leastGap = (bottom - top + 1) / 2;
  std::vector<LookBox> words;
  LookBox word;
  for (const Letter& letter : letters) {
    if (IsSpace(letter.character) || letter.box.IsEmpty()) {
      if (!word.IsEmpty()) words.push_back(word);
      word = LookBox();
      continue;
    }
    if (!word.IsEmpty() && letter.box.x1 - word.x2 >= leastGap) {
      words.push_back(word);
      word = LookBox();
    }
    word = LookBox::Unite(word, letter.box);
  }
  if (!word.IsEmpty()) words.push_back(word);
  return words;
}

std::vector<LookBox> LookWords::Of(const LookView& view, int32_t line) {
  const std::vector<LookView::Glyph>& glyphs = view.Glyphs();
  // The binary search relies on the glyphs being ordered by line.
  auto at = std::lower_bound(glyphs.begin(), glyphs.end(), line,
                             [](const LookView::Glyph& glyph, int32_t l) { return glyph.line < l; });
  std::vector<Letter> letters;
  for (; at != glyphs.end() && at->line == line; ++at) {
    const LookParts::Owner& owner = view.Parts().Owners()[at->owner];
    letters.push_back(Letter{at->box, owner.character});
  }
  return Split(letters);
}

}  // namespace qlx
