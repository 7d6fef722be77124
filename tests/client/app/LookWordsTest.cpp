#include "client/app/LookWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlx::test::look_words_test {
namespace {

struct WordsCase {
  const char* name;
  std::vector<LookWords::Letter> letters;
  std::vector<std::string> words;  // boxes as "x,y,w,h"
};

// Glyphs 6 wide and 10 high on one row, each at its x.
LookWords::Letter At(int32_t x, char16_t character, int32_t width = 6) {
  return LookWords::Letter{LookBox{x, 20, x + width, 30}, character};
}

TEST(LookWords, ASpaceOrAGapOfHalfTheLinesHeightEndsAWord) {
  const std::vector<WordsCase> cases = {
      {"no glyph", {}, {}},
      {"one word", {At(0, u'a'), At(6, u'b'), At(12, u'c')}, {"0,20,18,10"}},
      {"two words", {At(0, u'a'), At(6, u' ', 4), At(10, u'b'), At(16, u'c')}, {"0,20,6,10", "10,20,12,10"}},
      {"spaces at both ends", {At(0, u' '), At(4, u'a'), At(10, u'\u00A0')}, {"4,20,6,10"}},
      // Half the height (5) apart: a column a pen move set apart; 4 apart: letters of one word.
      {"a gap of half the height", {At(0, u'1'), At(11, u'2')}, {"0,20,6,10", "11,20,6,10"}},
      {"a narrower gap", {At(0, u'1'), At(10, u'2')}, {"0,20,16,10"}},
      {"a glyph of no character", {At(0, 0), At(6, u'x')}, {"0,20,12,10"}},
  };
  for (const WordsCase& c : cases) {
    std::vector<std::string> words;
    for (const LookBox& box : LookWords::Split(c.letters)) words.push_back(box.Text());
    EXPECT_EQ(words, c.words) << c.name;
  }
}

}  // namespace
}  // namespace qlx::test::look_words_test
