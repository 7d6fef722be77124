/*
 * Pins down which codes each StripMarkup flag removes, how flags combine, and how removal treats
 * nested, re-formed and unclosed codes. Most cases go through ExpectStrips, which compares one
 * input and flag set with the exact remaining text. The last test covers TruncateMarkupText, which
 * shortens a text without leaving part of a closed code at its end.
 */
#include "engine/scene/text/StripMarkup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/TruncateMarkupText.h"

namespace qlx::test {
namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

struct StripCase {
  uint32_t flags;
  const char16_t* text;
  const char16_t* expected;
};

// The trace prints the flags in hex and the input, so a failing row of a table can be told from
// the others.
void ExpectStrips(const StripCase& c) {
  SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags << " on \"" << Narrow(c.text) << "\"");
  EXPECT_EQ(Narrow(StripMarkup(c.text, c.flags)), Narrow(c.expected));
}

// Each code stands after its own letter, so a result shows at once which codes went: "bc" side by
// side means that "#{!red}" was removed. "#{#x}" and "#[?]" belong to no flag and survive even
// kStripAll.
const char16_t* const kAllKinds =
    u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}l#[!red]m#[@1]n#[*2]o#[^4]"
    u"p#[]q#[?]";

TEST(StripMarkup, OneRowPerFlag) {
  // The flags are written as numbers, so a changed bit value fails here. The kinds are not one to
  // one: 0x0008 covers "^", "<" and "*", and "#{:_y}" is removed by 0x0010 as well as by 0x0020.
  // Blanks are cut only at the end of the text, not before a line end.
  const StripCase cases[] = {
      {0x0001, kAllKinds,
       u"ab#{!red}c#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}l#[!red]m#[@1]n#[*2]o#[^4]p#[]"
       u"q#[?]"},
      {0x0002, kAllKinds,
       u"a#{coin}bc#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}l#[!red]m#[@1]n#[*2]o#[^4]p#[]"
       u"q#[?]"},
      {0x0004, kAllKinds,
       u"a#{coin}b#{!red}cd#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}l#[!red]m#[@1]n#[*2]o#[^4]p#"
       u"[]q#[?]"},
      {0x0008, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}defg#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}l#[!red]m#[@1]n#[*2]o#[^4]p#[]q#[?]"},
      {0x0010, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}gh#{_x}ij#{}k#{#x}l#[!red]m#[@1]n#[*2]o#[^4]p#[]q#[?]"},
      {0x0020, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}hij#{}k#{#x}l#[!red]m#[@1]n#[*2]o#[^4]p#[]q#[?"
       u"]"},
      {0x4000, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}jk#{#x}l#[!red]m#[@1]n#[*2]o#[^4]"
       u"p#[]q#[?]"},
      {0x0100, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}lm#[@1]n#[*2]o#[^4]p#[]"
       u"q#[?]"},
      {0x0200, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}l#[!red]mn#[*2]o#[^4]p#"
       u"[]q#[?]"},
      {0x0400, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}l#[!red]m#[@1]no#[^4]p#"
       u"[]q#[?]"},
      {0x0800, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}l#[!red]m#[@1]n#[*2]op#"
       u"[]q#[?]"},
      {0x8000, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}g#{:nick|Bob}h#{_x}i#{:_y}j#{}k#{#x}l#[!red]m#[@1]n#[*2]o#["
       u"^4]pq#[?]"},
      {0x1000, u"a\n\rb\r\nc\rd\n", u"a\nb\nc\nd\n"},
      {0x2000, u" a b  \n  ", u" a b  \n"},
      {0x0000, kAllKinds, kAllKinds},
  };
  for (const StripCase& c : cases) ExpectStrips(c);
}

TEST(StripMarkup, Combinations) {
  // kStripAllButLinks keeps "#{:nick|Bob}" but still removes "#{_x}" and "#{:_y}", whereas
  // kStripLinks takes all three.
  const StripCase cases[] = {
      {kStripAll, kAllKinds, u"abcdefghijk#{#x}lmnopq#[?]"},
      {kStripAllButLinks, kAllKinds, u"abcdefg#{:nick|Bob}hijk#{#x}lmnopq#[?]"},
      {kStripLinks, kAllKinds,
       u"a#{coin}b#{!red}c#{~1}d#{^10}e#{<4}f#{*4}ghij#{}k#{#x}l#[!red]m#[@1]n#[*2]o#[^4]p#[]q#[?]"},
      {kStripColors | kStripShadows, u"#{!red}x#{~-1}y", u"xy"},
      {kStripLineEnds | kStripTrailingBlanks, u"a  \r\n  ", u"a  \n"},
  };
  for (const StripCase& c : cases) ExpectStrips(c);
}

TEST(StripMarkup, NestedAndReformedCodes) {
  // One removal can create the next code, even of the other kind. "##{!a}{!b}c" first becomes
  // "#{!b}c" and then "c", so a single pass would leave live markup. With kStripAllButLinks the
  // link formed this way is kept.
  const StripCase cases[] = {
      {kStripLinks, u"#{#{:a}:www|x}", u""},
      {kStripAll, u"#{#[]!0xFF0000}x", u"x"},  // a removed line code joins an inline code
      {kStripAll, u"#[#{}!0xFF]x", u"x"},      // and the other way round
      {kStripColors, u"##{!a}{!b}c", u"c"},
      {kStripAllButLinks, u"#{#{!a}:nick|Bob}", u"#{:nick|Bob}"},
      {kStripEmptyInline, u"##{}{}", u""},
  };
  for (const StripCase& c : cases) ExpectStrips(c);
}

TEST(StripMarkup, LoneOpeningsLineEndsBlanksAndEnds) {
  // A lone opener falls under the empty-code flags, which drop just its two characters and keep
  // the text after it; the colour flag leaves an unclosed code alone. Line ends pair from the
  // left: "\r", "\r\n" and "\n\r" give three "\n". A tab is not a blank, so it stops the trimming.
  const StripCase cases[] = {
      {kStripEmptyInline, u"ab#{cd", u"abcd"},
      {kStripEmptyInline, u"#{", u""},
      {kStripEmptyInline, u"#", u"#"},
      {kStripColors, u"ab#{cd", u"ab#{cd"},
      {kStripEmptyLine, u"ab#[cd", u"abcd"},
      {kStripEmptyLine, u"#[a]#[", u"#[a]"},
      {kStripColors, u"#{!x}abc#{!y}", u"abc"},  // codes at index 0 and at the end
      {kStripColors, u"abc#{!y", u"abc#{!y"},
      {kStripColors, u"}#{!}", u"}"},
      {kStripLineEnds, u"\r\r\n\n\r", u"\n\n\n"},
      {kStripTrailingBlanks, u"   ", u""},
      {kStripTrailingBlanks, u"a\t ", u"a\t"},
      {kStripAll, u"", u""},
  };
  for (const StripCase& c : cases) ExpectStrips(c);
}

TEST(TruncateMarkup, CutsBeforeAHalfCode) {
  struct Case {
    const char16_t* text;
    size_t length;
    const char16_t* expected;
  };
  // The length counts UTF-16 units and is an upper limit. A cut inside a closed code moves back to
  // the code's start: the "}" at index 9 needs length 10, so 9 gives "abc". Whether a code is
  // closed depends on text beyond the cut, which is why "#{ab" cut to 2 keeps its opener.
  const Case cases[] = {
      {u"abc#{coin}defg", 5, u"abc"},  // the code occupies 3 to 9
      {u"abc#{coin}defg", 12, u"abc#{coin}de"},
      {u"abc#{coin}defg", 10, u"abc#{coin}"},
      {u"abc#{coin}defg", 9, u"abc"},  // the "}" at the cut
      {u"abc", 0, u""},
      {u"", 0, u""},
      {u"abc", 3, u"abc"},
      {u"abc", 7, u"abc"},
      {u"ab#{x}cd", 3, u"ab"},   // a code that starts at length − 1
      {u"ab#{x}cd", 2, u"ab"},   // one that starts at the length
      {u"ab#[*2]cd", 4, u"ab"},  // a cut "#[" code
      {u"ab#[*2]c#{x}d", 9, u"ab#[*2]c"},
      {u"#{ab", 2, u"#{"},  // no "}": no code to keep whole
      {u"a#{b}c#{d", 8, u"a#{b}c#{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text) + " to " + std::to_string(c.length));
    EXPECT_EQ(Narrow(TruncateMarkupText(c.text, c.length)), Narrow(c.expected));
  }
}

}  // namespace
}  // namespace qlx::test
