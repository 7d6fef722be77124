/*
 * Feeds a line to LineCodeStream in pieces and checks the text and settings gathered in a
 * RichTextLine. The stream carries an unfinished code from one Append to the next, so both objects
 * must be kept for the whole line.
 */
#include "engine/scene/text/LineCodeStream.h"

#include <string>
#include <vector>

#include "engine/scene/text/RichTextLine.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {
namespace {

using LineCodeStream = TextFixture;

// Makes failures printable; it narrows each unit to a char, which suits the plain ASCII texts used
// here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST_F(LineCodeStream, PiecesGiveWhatTheWholeLineGives) {
  struct Case {
    std::vector<std::u16string> pieces;
    std::u16string text;
    int32_t alignment;
    int32_t fontSlot;
    uint32_t background;
  };
  // Alignment 1 is the value a line starts with. In the "#[!red]" case, "#[!]" puts the background
  // back to 0, and the final "[*2]" stays text because no "#" is left before it.
  const Case cases[] = {
      {{u"ab#[*2]", u"cd"}, u"abcd", 2, 0, 0},
      // A "#" of one piece and a "[" of the next make a code.
      {{u"x#", u"[*0]y"}, u"xy", 0, 0, 0},
      // Taking a code out brings a "#" and a "[" together, across the pieces.
      {{u"##[", u"*2]", u"[*0]z"}, u"z", 0, 0, 0},
      {{u"a#", u"#[*2]", u"[@1]b"}, u"ab", 2, 1, 0},
      // An open code takes what follows until its "]" comes.
      {{u"a#[!", u"red", u"]d"}, u"ad", 1, 0, 0xFFFF0000u},
      {{u"a#[*2", u"bc"}, u"a", 1, 0, 0},
      {{u"a#[*2", u"bc]d#[", u"@1"}, u"ad", 2, 0, 0},
      {{u"#[!red]", u"#[!]", u"e#[*0][*2]"}, u"e[*2]", 0, 0, 0},
      {{u"#", u"{coin}"}, u"#{coin}", 1, 0, 0},
  };
  for (const Case& c : cases) {
    std::u16string joined;
    for (const std::u16string& piece : c.pieces) joined += piece + u"|";
    SCOPED_TRACE(Narrow(joined));
    RichTextLine line;
    ::qlx::LineCodeStream stream;
    for (const std::u16string& piece : c.pieces) stream.Append(piece, line);
    EXPECT_EQ(Narrow(line.text), Narrow(c.text));
    EXPECT_EQ(line.alignment, c.alignment);
    EXPECT_EQ(line.fontSlot, c.fontSlot);
    EXPECT_EQ(line.background, c.background);
  }
}

TEST_F(LineCodeStream, ClearDropsAnOpenCode) {
  RichTextLine line;
  ::qlx::LineCodeStream stream;
  stream.Append(u"a#[*2", line);
  // Without this, the coming "]" would close the open code and swallow the "b".
  stream.Clear();
  line = RichTextLine();
  stream.Append(u"b]c", line);
  EXPECT_EQ(Narrow(line.text), "b]c");
  EXPECT_EQ(line.alignment, 1);
}

}  // namespace
}  // namespace qlx::test
