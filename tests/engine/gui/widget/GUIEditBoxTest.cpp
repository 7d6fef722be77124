/*
 * Checks what an edit box does with text: importing, inserting, deleting, exporting, moving the
 * caret, scrolling and undoing. Most tests build a box from layout attributes, act on it through
 * SetText, InsertText, Type or a selection, then compare the result with a compact description in
 * which "|" separates lines, "[name]" is an icon and "<:type|argument>" is a link. Positions are
 * written column first, line second, and an icon or link fills one column. The expected widths
 * rest on characters 8 px wide. Event counts come from callbacks that raise a counter shared
 * through the fixture. The last test feeds generated and stored byte sequences to a shared
 * checking routine.
 */
#include "engine/gui/widget/GUIEditBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/gui/link/LinkManager.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/gui/widget/GUIEditBoxUndoRecord.h"
#include "engine/scene/text/FontTable.h"
#include "tests/engine/gui/widget/EditBoxFixture.h"
#include "tests/fuzz/EditTextFuzzBody.h"

namespace qlx::test::gui_edit_box_test {
namespace {

// Colours are packed as 0xAARRGGBB. White is the text colour that the boxes here start with, so it
// is also what "#{!}" returns to.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

using GUIEditBox = GUIEditBoxSuite;

TEST_F(GUIEditBox, LineBreaksSplitMultiLineTextAndJoinSingleLineText) {
  // Each of the four spellings is one line break. Reading "\n\r" or "\r\n" as two breaks would
  // give "a||b" in the multi-line box.
  for (const char16_t* text : {u"a\n\rb", u"a\r\nb", u"a\rb", u"a\nb"}) {
    SCOPED_TRACE(WideToUtf8(text));
    auto multi = Box(R"(multiline="1")");
    ASSERT_TRUE(multi);
    multi->SetText(text);
    EXPECT_EQ(Describe(*multi), "a|b");
    // A single-line box drops the break itself and keeps the characters on both sides of it.
    auto single = Box("");
    single->SetText(text);
    EXPECT_EQ(Describe(*single), "ab");
  }
}

TEST_F(GUIEditBox, LineBreakBetweenTwoCharactersPutsTheCaretAtTheStartOfTheSecondLine) {
  auto box = Box(R"(multiline="1")");
  box->SetText(u"ab");
  box->SetCaret({1, 0}, false);
  // A colour of 0 means that the insertion brings no colour of its own. The test with kRed further
  // down shows what another value does.
  box->InsertText(u"\r\n", 0);
  EXPECT_EQ(Describe(*box), "a|b");
  EXPECT_EQ(box->GetCaret(), (EditPosition{0, 1}));
}

TEST_F(GUIEditBox, CharsetDropsOtherCharactersAndNothingLeftChangesNothing) {
  auto box = Box(R"(charset="abc")");
  // The class needs its full name here, because the alias above makes plain GUIEditBox mean the
  // fixture.
  box->SetHandler(::qlx::GUIEditBox::kEventChange, &CountChange);
  // The filter removes "x", "y" and "z" and inserts the remaining "ab" in one go, which gives one
  // change event and one undo record for both characters.
  box->InsertText(u"xaybz", 0);
  EXPECT_EQ(Describe(*box), "ab");
  EXPECT_EQ(changes, 1);
  // When the filter leaves nothing, the insertion ends without an event or a record. An empty
  // record would otherwise cost the user an undo step that does nothing.
  box->InsertText(u"xyz", 0);
  EXPECT_EQ(Describe(*box), "ab");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box->GetUndoRecords().size(), 1u);
}

TEST_F(GUIEditBox, MaximumLengthCutsInsertions) {
  // The flag typed chooses between entering the text with Type and inserting it in one call. The
  // flag selectAll makes the insertion replace the existing text.
  struct Case {
    const char* name;
    const char* attributes;
    const char16_t* text;
    const char16_t* inserted;
    bool typed;
    bool selectAll;
    const char* expected;
  };
  // The limit counts markup, not visible characters. "abc\r\ndef" counts 3 + 2 + 3 = 8, so a limit
  // of 10 leaves room for "gh". "#{!red}" counts 7, so only "abc" fits after it. With a limit of
  // 5, "ab" leaves 3, the code does not fit, and the cut falls before it, so "cd" is lost too.
  const Case cases[] = {
      {"paste of two at four of five", R"(maxtextlength="5")", u"abcd", u"ef", false, false, "abcde"},
      {"a line break counts two", R"(maxtextlength="10" multiline="1")", u"abc\r\ndef", u"ghi", true, false,
       "abc|defgh"},
      {"a colour code counts whole", R"(maxtextlength="10" enableformat="1")", u"", u"#{!red}abcdef", false,
       false, "abc"},
      {"a cut never splits a code", R"(maxtextlength="5" enableformat="1")", u"", u"ab#{!red}cd", false,
       false, "ab"},
      {"nothing fits", R"(maxtextlength="3")", u"abc", u"d", false, false, "abc"},
      {"a selection is still deleted", R"(maxtextlength="3")", u"abc", u"wxyz", false, true, "wxy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = Box(c.attributes);
    box->SetText(c.text);
    // The selection has to go before the free room is measured. The box is full at three of three,
    // and measuring first would leave no room for "wxy".
    if (c.selectAll) box->SelectAll();
    if (c.typed) {
      Type(*box, c.inserted);
    } else {
      // SetText leaves the caret at the end of the text, so without a selection the insertion is
      // appended.
      box->InsertText(c.inserted, 0);
    }
    EXPECT_EQ(Describe(*box), c.expected);
  }
}

// The code "#{!red}" colours what follows it, and "#{!}" goes back to the text colour. Neither
// takes up a column, so two chunks remain.
TEST_F(GUIEditBox, ColourCodesColourOnlyFormattedText) {
  auto formatted = Box(R"(enableformat="1")");
  formatted->SetText(u"#{!red}a#{!}b");
  EXPECT_EQ(Describe(*formatted), "ab");
  EXPECT_EQ(Colours(*formatted), (std::vector<uint32_t>{kRed, kWhite}));
  auto plain = Box("");
  // Without the format flag the codes are still recognised and removed, but they have no effect.
  // They do not show up as characters.
  plain->SetText(u"#{!red}a#{!}b");
  EXPECT_EQ(Describe(*plain), "ab");
  EXPECT_EQ(Colours(*plain), (std::vector<uint32_t>{kWhite, kWhite}));
}

TEST_F(GUIEditBox, PenCodeMovesTheNextCharacterOnly) {
  auto box = Box(R"(enableformat="1")");
  box->SetText(u"#{^40}xy");
  // Lines own their chunks, so this reference is good only until the text is next replaced.
  const auto& line = *box->GetLines()[0];
  ASSERT_EQ(line.GetChunkCount(), 2);
  EXPECT_EQ(line.GetChunks()[0]->GetPenX(), 40);
  EXPECT_EQ(line.GetChunks()[1]->GetPenX(), 0);
  // The pen offset belongs to the chunk after the code. "x" ends at 40 + 8 = 48, and "y" follows
  // directly and ends at 56.
  EXPECT_EQ(line.GetPrefixWidth(1), 48.0f);
  EXPECT_EQ(line.GetWidth(), 56.0f);
}

TEST_F(GUIEditBox, PenCodesAreClamped) {
  // Numbers follow C prefixes: 0x10 is 16 and 010 is octal 8. A value too large for 32 bits ends
  // at the upper bound of 65536 instead of wrapping, and a negative one ends at 0.
  const struct {
    const char16_t* text;
    int32_t pen;
  } cases[] = {{u"#{^0x10}x", 16}, {u"#{^99999999999}x", 65536}, {u"#{^-5}x", 0}, {u"#{^010}x", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    auto box = Box(R"(enableformat="1")");
    box->SetText(c.text);
    // This must hold before the next line reads the first chunk, since a code left as text would
    // put "#" there.
    ASSERT_EQ(Describe(*box), "x");
    EXPECT_EQ(box->GetLines()[0]->GetChunks()[0]->GetPenX(), c.pen);
  }
}

// A code in square brackets applies to the whole line: "@" chooses a font slot and "*" an
// alignment. Both conditions, formatted and multi-line, are needed for it to act.
TEST_F(GUIEditBox, LineCodesActOnlyInFormattedMultiLineBoxes) {
  struct Case {
    const char* attributes;
    bool applies;
  };
  const Case cases[] = {
      {R"(multiline="1" enableformat="1")", true},
      {R"(enableformat="1")", false},
      {R"(multiline="1")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto box = Box(c.attributes);
    // The codes are consumed in all three boxes, so the text is "ab" each time. Where they do not
    // apply, the line has no font of its own and keeps alignment 1.
    box->SetText(u"#[@2]#[*2]ab");
    EXPECT_EQ(Describe(*box), "ab");
    const auto& line = *box->GetLines()[0];
    EXPECT_EQ(line.GetOwnFont(), c.applies ? Font::GetByIndex(2) : nullptr);
    EXPECT_EQ(line.GetAlignment(), c.applies ? 2 : 1);
  }
}

TEST_F(GUIEditBox, UnfinishedOrUnknownCodesStayCharacters) {
  // The list covers a colour and a font code without their closing bracket, an empty code, an
  // unknown name and an unknown line code. Each stays in the box character for character, so a
  // user who is halfway through typing a code sees what was typed.
  const char16_t* texts[] = {u"x#{!", u"ab#[@", u"#{!red", u"#[@2", u"#{zz}", u"#{}ab", u"#[x2]"};
  for (const char16_t* text : texts) {
    SCOPED_TRACE(WideToUtf8(text));
    auto box = RichBox();
    box->SetText(text);
    EXPECT_EQ(Describe(*box), WideToUtf8(text));
  }
}

// Markup can also be entered one key at a time. The run stays ordinary characters until its
// closing brace makes it complete, and is then replaced by a single icon or link chunk.
TEST_F(GUIEditBox, TypedIconAndLinkRunsCollapseWhenTheBraceArrives) {
  struct Case {
    const char16_t* typed;
    const char* beforeBrace;
    const char* expected;
    int32_t caret;
  };
  // A collapsed run counts as one column, so the caret lands at 1 after "[coin]" and at 2 after
  // "a" and a link. "nope" is no known link type, and neither is "coin", which is only an icon
  // name. Those two runs stay as eight characters with the caret behind them.
  const Case cases[] = {
      {u"#{coin}", "#{coin", "[coin]", 1},
      {u"a#{:test|arg}", "a#{:test|arg", "a<:test|arg>", 2},
      {u"#{:nope}", "#{:nope", "#{:nope}", 8},
      {u"#{:coin}", "#{:coin", "#{:coin}", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    auto box = RichBox();
    const std::u16string typed = c.typed;
    // Everything except the closing brace goes in first, so the state just before the collapse can
    // be checked.
    Type(*box, typed.substr(0, typed.size() - 1));
    EXPECT_EQ(Describe(*box), c.beforeBrace);
    Type(*box, u"}");
    EXPECT_EQ(Describe(*box), c.expected);
    EXPECT_EQ(box->GetCaret(), (EditPosition{c.caret, 0}));
  }
}

TEST_F(GUIEditBox, IconsNeedTheIconFlag) {
  // Links are enabled but icons are not, so the complete run remains seven characters. The icon
  // flag is checked separately from the link flag.
  auto box = Box(R"(enableformat="1" enablelinks="1")");
  Type(*box, u"#{coin}");
  EXPECT_EQ(Describe(*box), "#{coin}");
}

TEST_F(GUIEditBox, CaretInsideACollapsedRunEndsBeforeTheObject) {
  auto box = RichBox();
  // "oin" is not an icon name, so the run survives the import as characters. Column 3 lies between
  // "{" and "o".
  box->SetText(u"x#{oin}");
  box->SetCaret({3, 0}, false);
  Type(*box, u"c");
  EXPECT_EQ(Describe(*box), "x[coin]");
  // After "c" the caret stood at column 4, inside the run that then became one chunk. It moves to
  // the front of the icon at column 1, whereas typing the closing brace leaves it behind the
  // object.
  EXPECT_EQ(box->GetCaret(), (EditPosition{1, 0}));
}

TEST_F(GUIEditBox, DeletionJoiningARunAcrossALineBreakCollapsesIt) {
  auto box = RichBox();
  box->SetText(u"#{co\r\nin}");
  ASSERT_EQ(Describe(*box), "#{co|in}");
  // The selection covers only the line break, from behind "#{co" to the start of the next line.
  // Removing it completes a run that neither line held alone, so a deletion has to look for runs
  // just as an insertion does.
  box->SetSelection({4, 0}, {0, 1});
  EXPECT_TRUE(box->DeleteSelection());
  EXPECT_EQ(Describe(*box), "[coin]");
  EXPECT_EQ(box->GetCaret(), (EditPosition{0, 0}));
}

TEST_F(GUIEditBox, ExportWritesTheBoxsMarkup) {
  struct Case {
    const char16_t* text;
    const char16_t* markup;
    const char16_t* plain;
  };
  // A colour code is written only where the colour differs from the one before, starting from the
  // text colour, so the white "a" in the second row needs none. Named colours come out as
  // hexadecimal. The icon "_mark" is left out, the "test" link is reduced to its label, and the
  // "_x" link keeps its markup. A line's font code is written, but its alignment is not.
  const Case cases[] = {
      {u"#{!red}a#{!}b", u"#{!0xFFFF0000}a#{!0xFFFFFFFF}b", u"ab"},
      {u"a#{!red}bc", u"a#{!0xFFFF0000}bc", u"abc"},
      {u"#{!green}a\r\nb", u"#{!0xFF00FF00}a\r\nb", u"a\r\nb"},
      {u"#{^40}xy", u"#{^40}xy", u"xy"},
      {u"#{coin}z", u"#{coin}z", u"z"},
      {u"#{_mark}z", u"z", u"z"},
      {u"#{:test|a}z", u"Linkz", u"Linkz"},
      {u"#{:_x|a}z", u"#{:_x|a}z", u"Linkz"},
      {u"ab\r\n#[@2]cd", u"ab\r\n#[@2]cd", u"ab\r\ncd"},
      {u"#[*2]ab", u"ab", u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    auto box = RichBox();
    box->SetText(c.text);
    EXPECT_EQ(box->GetText(false, true), c.markup);
    EXPECT_EQ(box->GetText(false, false), c.plain);
    // The reported length is that of the markup export. "#{!red}a#{!}b" therefore counts 14 + 1 +
    // 14 + 1 = 30, although only two characters are visible.
    EXPECT_EQ(box->GetTextLength(), static_cast<int32_t>(std::u16string(c.markup).size()));
  }
}

TEST_F(GUIEditBox, ExportOfASelectionStartsInTheTextColour) {
  auto box = RichBox();
  box->SetText(u"#{!red}ab#{!}cd\r\nef");
  // The selection runs from behind "a" on the first line to behind "e" on the second.
  box->SetSelection({1, 0}, {1, 1});
  // The "b" gets its own red code although the code in the source stood before "a", outside the
  // selection. The exported piece thus keeps its colours when it is inserted elsewhere.
  EXPECT_EQ(box->GetText(true, true), u"#{!0xFFFF0000}b#{!0xFFFFFFFF}cd\r\ne");
  EXPECT_EQ(box->GetText(true, false), u"bcd\r\ne");
}

TEST_F(GUIEditBox, FormattedTextSurvivesItsOwnExport) {
  // These texts use only markup that the export can reproduce. An icon such as "_mark", a "test"
  // link or an alignment code would be lost on the way and could not pass.
  const char16_t* texts[] = {
      u"#{!red}a#{!}b#{!gold}c",
      u"x#{^40}y#{coin}z",
      u"#{:_x|one}#{!green}#{:_x|two}",
      u"ab\r\n#[@2]#{!red}cd\r\nef",
      u"#{star}\r\n\r\n#{^12}#{!0x80112233}q",
  };
  for (const char16_t* text : texts) {
    SCOPED_TRACE(WideToUtf8(text));
    auto box = RichBox();
    box->SetText(text);
    const std::string chunks = Describe(*box);
    const std::u16string exported = box->GetText(false, true);
    std::vector<std::vector<uint32_t>> colours;
    // Colours are copied line by line before the text is replaced, because the description
    // compared below does not contain them.
    for (int32_t i = 0; i < box->GetLineCount(); ++i) colours.push_back(Colours(*box, i));
    box->SetText(exported);
    EXPECT_EQ(Describe(*box), chunks);
    // The second export must equal the first, so repeated saving and loading does not change the
    // text any further.
    EXPECT_EQ(box->GetText(false, true), exported);
    EXPECT_EQ(box->GetTextLength(), static_cast<int32_t>(exported.size()));
    for (int32_t i = 0; i < box->GetLineCount(); ++i) EXPECT_EQ(Colours(*box, i), colours[i]);
  }
}

TEST_F(GUIEditBox, TextLengthCountsTwoPerLineBreak) {
  auto box = Box(R"(multiline="1")");
  box->SetText(u"ab\r\ncde");
  // The sum is 2 + 2 + 3: a break counts as "\r\n", the two characters that the export writes for
  // it.
  EXPECT_EQ(box->GetTextLength(), 7);
  box->Clear();
  EXPECT_EQ(box->GetTextLength(), 0);
}

TEST_F(GUIEditBox, DeletionAcrossThreeLinesJoinsTheFirstAndTheLast) {
  auto box = Box(R"(multiline="1")");
  box->SetText(u"abc\r\ndef\r\nghi");
  // From behind "a" to before "i", the selection takes the end of the first line, the whole middle
  // line and the start of the last. The remains "a" and "i" end up on one line.
  box->SetSelection({1, 0}, {2, 2});
  EXPECT_TRUE(box->DeleteSelection());
  EXPECT_EQ(Describe(*box), "ai");
  EXPECT_EQ(box->GetCaret(), (EditPosition{1, 0}));
  // The result tells whether anything was deleted. After the first call the caret and anchor
  // coincide, so the second finds nothing.
  EXPECT_FALSE(box->DeleteSelection());
}

TEST_F(GUIEditBox, AppendLineStartsANewLineUnlessTheBoxIsEmpty) {
  auto box = RichBox();
  // An empty box already has a line to write into. Starting another would give "|a", with a blank
  // line on top.
  box->AppendLine(u"a", true);
  EXPECT_EQ(Describe(*box), "a");
  box->AppendLine(u"b", true);
  EXPECT_EQ(Describe(*box), "a|b");
  box->AppendLine(u"c", false);
  EXPECT_EQ(Describe(*box), "a|bc");
  // Without a selection the caret follows the appended text to its end, behind "c".
  EXPECT_EQ(box->GetCaret(), (EditPosition{2, 1}));
}

TEST_F(GUIEditBox, AppendLineRestoresASelection) {
  auto box = RichBox();
  box->SetText(u"abc");
  box->SetSelection({1, 0}, {2, 0});
  // The text goes to the end of the box and leaves the selected "b" alone. The anchor and caret
  // are put back afterwards, so appending does not disturb someone who is selecting text.
  box->AppendLine(u"d", true);
  EXPECT_EQ(Describe(*box), "abc|d");
  EXPECT_EQ(box->GetAnchor(), (EditPosition{1, 0}));
  EXPECT_EQ(box->GetCaret(), (EditPosition{2, 0}));
}

TEST_F(GUIEditBox, AppendedLineTakesTheBoxsFontAfterALineInAnotherFont) {
  auto box = RichBox();
  box->SetText(u"#[@2]ab");
  ASSERT_EQ(box->GetLines()[0]->GetOwnFont(), Font::GetByIndex(2));
  // The new line must not inherit the font of the line before it.
  box->AppendLine(u"cd", true);
  EXPECT_EQ(Describe(*box), "ab|cd");
  EXPECT_EQ(box->GetLines()[0]->GetFont(), Font::GetByIndex(2));
  // GetFont gives the font in effect, here the box's own slot 0, while GetOwnFont gives only what
  // a line code has set. The export therefore writes no font code for the second line.
  EXPECT_EQ(box->GetLines()[1]->GetFont(), Font::GetByIndex(0));
  EXPECT_EQ(box->GetLines()[1]->GetHeight(), 20.0f);
  EXPECT_EQ(box->GetText(false, true), u"#[@2]ab\r\ncd");
}

TEST_F(GUIEditBox, PastedLinesKeepTheirFontAndTakeTheTail) {
  auto box = RichBox();
  box->SetText(u"xy");
  box->SetCaret({1, 0}, false);
  // The insertion splits "xy". Its first part joins "x", and the "y" behind the caret moves to the
  // end of the last pasted line, which keeps its font 2. The caret stops between "b" and "y".
  box->InsertText(u"a\r\n#[@2]b", 0);
  EXPECT_EQ(Describe(*box), "xa|by");
  EXPECT_EQ(box->GetLines()[1]->GetOwnFont(), Font::GetByIndex(2));
  EXPECT_EQ(box->GetCaret(), (EditPosition{1, 1}));
}

TEST_F(GUIEditBox, PointToPositionFindsLineAndColumn) {
  auto box = RichBox();
  box->SetText(u"abc\r\nde");
  // The box's top-left corner is (-100, -25).
  struct Case {
    int32_t x;
    int32_t y;
    EditPosition position;
    bool inside;
  };
  // The column is that of the character under the point, not of the nearest gap: 12 px into the
  // line is in "b", which spans 8 to 16, so the answer is 1. A point outside the text is moved to
  // the nearest line and column, and the result is false.
  const Case cases[] = {
      {-100 + 12, -25 + 5, {1, 0}, true},    // right half of "b"
      {-100 + 3, -25 + 25, {0, 1}, true},    // second line
      {-100 + 100, -25 + 5, {3, 0}, false},  // right of the first line
      {-100 + 4, -25 + 45, {0, 1}, false},   // below the last line
      {-100 - 3, -25 + 5, {0, 0}, false},    // left of the box
      {-100 + 4, -25 - 5, {0, 0}, false},    // above the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // Starting from an impossible position proves that the call fills it in even when it returns
    // false.
    EditPosition position{-1, -1};
    EXPECT_EQ(box->PointToPosition(c.x, c.y, position), c.inside);
    EXPECT_EQ(position, c.position);
  }
}

TEST_F(GUIEditBox, WordJumps) {
  struct Case {
    const char16_t* text;
    int32_t from;
    bool left;
    std::vector<int32_t> stops;
  };
  // A jump to the right stops behind "a" at 1, passes the comma and the space together to 3, then
  // reaches the end at 4. Jumping left from 12 stops before "second", before the comma and at the
  // start. An icon is a stop of its own, one column wide.
  const Case cases[] = {
      {u"a, b", 0, false, {1, 3, 4}},
      {u"word, second", 12, true, {6, 4, 0}},
      {u"x#{coin}y", 0, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    auto box = RichBox();
    box->SetText(c.text);
    box->SetCaret({c.from, 0}, false);
    for (int32_t stop : c.stops) {
      // The arguments are direction, whole words, and whether the anchor stays behind. Each jump
      // starts where the last one ended.
      box->MoveCaretHorizontal(c.left, true, false);
      EXPECT_EQ(box->GetCaret().column, stop);
    }
  }
}

TEST_F(GUIEditBox, MaskedWordJumpsGoToTheLineEnds) {
  auto box = Box(R"(maskingchar="*")");
  box->SetText(u"ab cd");
  box->SetCaret({3, 0}, false);
  // The jump passes the space at column 2 and goes straight to the start. Masked text has no word
  // stops, so the movement tells nothing about where the words lie.
  box->MoveCaretHorizontal(true, true, false);
  EXPECT_EQ(box->GetCaret().column, 0);
  box->SetCaret({2, 0}, false);
  box->MoveCaretHorizontal(false, true, false);
  EXPECT_EQ(box->GetCaret().column, 5);
}

TEST_F(GUIEditBox, CaretMovesAcrossLineEnds) {
  auto box = Box(R"(multiline="1")");
  box->SetText(u"ab\r\ncd");
  struct Step {
    EditPosition from;
    bool left;
    EditPosition to;
  };
  // A line end and the start of the next line are two separate positions, one step apart. At the
  // very start and the very end of the text the caret stays where it is.
  const Step steps[] = {
      {{2, 0}, false, {0, 1}}, {{0, 1}, true, {2, 0}},  {{0, 0}, true, {0, 0}},
      {{2, 1}, false, {2, 1}}, {{1, 0}, false, {2, 0}}, {{1, 1}, true, {0, 1}},
  };
  for (const Step& s : steps) {
    box->SetCaret(s.from, false);
    // The last argument extends the selection, so the anchor must still be at the starting
    // position after the move.
    box->MoveCaretHorizontal(s.left, false, true);
    EXPECT_EQ(box->GetCaret(), s.to);
    EXPECT_EQ(box->GetAnchor(), s.from);
  }
}

TEST_F(GUIEditBox, CaretFollowKeepsTheCaretSixPixelsInsideTheWidth) {
  auto box = Box(R"(width="100")");
  box->SetText(u"abcdefghijklmnopqrst");
  // Twenty characters take 160 px, and the 6 px kept free for the caret are counted as part of the
  // text width.
  ASSERT_EQ(box->GetTextWidth(), 166.0f);
  const struct {
    int32_t column;
    // The steps depend on each other, since the offset changes only when the caret would leave the
    // view. Column 20 needs 160 + 6 - 100 = 66. Column 12 at 96 px is still visible, so 66 stays.
    // Column 5 at 40 px needs 40 - 6 = 34, and column 0 is held at 0 rather than -6.
    float offset;
  } steps[] = {{0, 0.0f}, {20, 66.0f}, {12, 66.0f}, {5, 34.0f}, {0, 0.0f}};
  for (const auto& s : steps) {
    box->SetCaret({s.column, 0}, false);
    EXPECT_EQ(box->GetHorizontalScroll(), s.offset) << s.column;
  }
}

TEST_F(GUIEditBox, CaretFollowScrollsLinesIntoView) {
  auto box = RichBox();
  box->SetText(u"a\r\nb\r\nc\r\nd\r\ne\r\nf");
  // Lines are 20 px high in a 50-px box, so two fit completely. With six lines the last useful
  // first line is 6 - 2 = 4.
  EXPECT_EQ(box->GetLastScrollLine(), 4);
  EXPECT_EQ(box->GetScrollLine(), 4);
  EXPECT_EQ(box->GetVisibleLineCount(), 2);
  box->SetCaret({0, 0}, false);
  EXPECT_EQ(box->GetScrollLine(), 0);
  EXPECT_EQ(box->GetVisibleLineCount(), 2);
  box->SetCaret({0, 1}, false);
  EXPECT_EQ(box->GetScrollLine(), 0);
  box->SetCaret({0, 2}, false);
  EXPECT_EQ(box->GetScrollLine(), 1);
  box->SetCaret({0, 5}, false);
  EXPECT_EQ(box->GetScrollLine(), 4);
}

TEST_F(GUIEditBox, LastScrollLineAndVisibleLineCount) {
  struct Case {
    int32_t lines;
    int32_t last;
  };
  // The value is the number of lines minus the two that fit, and not below 0: 50 lines give 48,
  // and one or two lines give 0.
  const Case cases[] = {{1, 0}, {2, 0}, {3, 1}, {50, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    auto box = RichBox();
    std::u16string text = u"x";
    for (int32_t i = 1; i < c.lines; ++i) text += u"\r\nx";
    box->SetText(text);
    EXPECT_EQ(box->GetLastScrollLine(), c.last);
    box->SetCaret({0, 0}, false);
    EXPECT_EQ(box->GetVisibleLineCount(), std::min(c.lines, 2));
  }
  auto single = Box("");
  single->SetText(u"x");
  EXPECT_EQ(single->GetLastScrollLine(), 0);
}

TEST_F(GUIEditBox, UndoRemovesTypedCharactersOneByOneAndRedoBringsThemBack) {
  auto box = Box("");
  Type(*box, u"ab");
  box->Undo();
  EXPECT_EQ(Describe(*box), "a");
  box->Undo();
  EXPECT_EQ(Describe(*box), "");
  // One Undo more than there are records must leave the box unchanged, and so must one Redo too
  // many at the other end.
  box->Undo();
  EXPECT_EQ(Describe(*box), "");
  box->Redo();
  EXPECT_EQ(Describe(*box), "a");
  box->Redo();
  EXPECT_EQ(Describe(*box), "ab");
  box->Redo();
  EXPECT_EQ(Describe(*box), "ab");
}

TEST_F(GUIEditBox, UndoActsOnlyInEditableBoxes) {
  for (const char* mode : {R"(mode="0")", R"(mode="1")"}) {
    SCOPED_TRACE(mode);
    auto box = Box(mode);
    // Text entered this way reaches the box in modes 0 and 1 too, but it leaves no record, so Undo
    // has nothing to take back.
    Type(*box, u"ab");
    EXPECT_TRUE(box->GetUndoRecords().empty());
    box->Undo();
    EXPECT_EQ(Describe(*box), "ab");
  }
}

TEST_F(GUIEditBox, UndoOfACollapseNeverTouchesTextOutsideItsRecord) {
  struct Step {
    bool undo;
    const char* expected;
  };
  auto box = RichBox();
  // The run is seven characters while it is being typed and one column after the collapse, so "y"
  // is recorded at column 2. The records before the collapse refer to the longer text.
  Type(*box, u"x#{coin}y");
  ASSERT_EQ(Describe(*box), "x[coin]y");
  // Undoing the closing brace has to open the icon again and then remove just the brace, which
  // gives "x#{coin". Redoing it collapses the run once more. The walk passes this point in both
  // directions, so a column off by the length of the run would damage "x" or "y".
  const Step steps[] = {
      {true, "x[coin]"},   {true, "x#{coin"}, {true, "x#{coi"},  {false, "x#{coin"}, {false, "x[coin]"},
      {false, "x[coin]y"}, {true, "x[coin]"}, {true, "x#{coin"}, {true, "x#{coi"},   {true, "x#{co"},
  };
  for (const Step& s : steps) {
    if (s.undo) {
      box->Undo();
    } else {
      box->Redo();
    }
    EXPECT_EQ(Describe(*box), s.expected);
  }
}

TEST_F(GUIEditBox, UndoOfAJoiningDeletionExpandsTheObjectFirst) {
  auto box = RichBox();
  box->SetText(u"a#{co\r\nin}b");
  // Only the line break behind "a#{co" is selected.
  box->SetSelection({5, 0}, {0, 1});
  box->DeleteSelection();
  ASSERT_EQ(Describe(*box), "a[coin]b");
  // The break was at column 5, but "a[coin]b" has only three columns. The icon must become
  // characters again before the break can go back to its place. The second round below shows that
  // Redo leaves the record usable.
  box->Undo();
  EXPECT_EQ(Describe(*box), "a#{co|in}b");
  box->Redo();
  EXPECT_EQ(Describe(*box), "a[coin]b");
  box->Undo();
  EXPECT_EQ(Describe(*box), "a#{co|in}b");
}

TEST_F(GUIEditBox, UndoOfATypedLinkRestoresItsCharacters) {
  auto box = RichBox();
  box->SetText(u"ab");
  box->SetCaret({1, 0}, false);
  Type(*box, u"#{:test|1}");
  ASSERT_EQ(Describe(*box), "a<:test|1>b");
  box->Undo();
  // Only the last typed character, the closing brace, is taken back. The "b" that was there before
  // typing began stays directly behind the reopened run.
  EXPECT_EQ(Describe(*box), "a#{:test|1b");
  box->Redo();
  EXPECT_EQ(Describe(*box), "a<:test|1>b");
  EXPECT_EQ(box->GetCaret(), (EditPosition{2, 0}));
}

TEST_F(GUIEditBox, UndoOfADeletionBringsBackColoursIconsAndLines) {
  auto box = RichBox();
  box->SetText(u"#{!red}ab#{coin}#{!}cd\r\nef");
  box->SetSelection({1, 0}, {1, 1});
  ASSERT_TRUE(box->DeleteSelection());
  ASSERT_EQ(Describe(*box), "af");
  // The deleted part holds "b", the icon, "cd", the break and "e". Undo restores it with its
  // colours, so it cannot work from plain text, and puts the caret at the end of the restored
  // part.
  box->Undo();
  EXPECT_EQ(Describe(*box), "ab[coin]cd|ef");
  EXPECT_EQ(Colours(*box), (std::vector<uint32_t>{kRed, kRed, kRed, kWhite, kWhite}));
  EXPECT_EQ(box->GetCaret(), (EditPosition{1, 1}));
  box->Redo();
  EXPECT_EQ(Describe(*box), "af");
  // Redo selects the columns the deletion had, which count the icon as one.
  box->SetText(u"a#{coin}bc");
  // Three columns cover "a", the icon and "b". Measured as markup, the same part would be nine
  // characters long, and Redo would then take "c" as well.
  box->SetSelection({0, 0}, {3, 0});
  box->DeleteSelection();
  box->Undo();
  ASSERT_EQ(Describe(*box), "a[coin]bc");
  box->Redo();
  EXPECT_EQ(Describe(*box), "c");
}

TEST_F(GUIEditBox, AColourGivenToAnInsertionColoursEveryNewChunk) {
  auto box = RichBox();
  // A colour passed to InsertText wins over codes inside the text: "b" is red in spite of its
  // green code, and so is the icon on the second line.
  box->InsertText(u"a#{!green}b\r\nc#{coin}", kRed);
  EXPECT_EQ(Describe(*box), "ab|c[coin]");
  EXPECT_EQ(Colours(*box, 0), (std::vector<uint32_t>{kRed, kRed}));
  EXPECT_EQ(Colours(*box, 1), (std::vector<uint32_t>{kRed, kRed}));
}

TEST_F(GUIEditBox, MaskingCharacterSetsEveryWidth) {
  auto box = RichBox();
  box->SetText(u"ab#{coin}");
  const float unmasked = box->GetLines()[0]->GetWidth();
  // Two letters take 16 px, so the icon adds a width of its own. That width must disappear under
  // the mask.
  EXPECT_GT(unmasked, 16.0f);
  box->SetMaskingChar(u'*');
  EXPECT_EQ(box->GetMaskWidth(), 8.0f);
  // Each chunk is measured as one masking character: three chunks of 8 px, with the icon counting
  // like a letter.
  EXPECT_EQ(box->GetLines()[0]->GetWidth(), 24.0f);
  EXPECT_EQ(box->GetLines()[0]->GetPrefixWidth(2), 16.0f);
  // Zero switches masking off and brings back the widths measured before, so the mask does not
  // overwrite them for good.
  box->SetMaskingChar(0);
  EXPECT_EQ(box->GetLines()[0]->GetWidth(), unmasked);
}

TEST_F(GUIEditBox, TextColourRecoloursOnlyUnformattedText) {
  auto formatted = Box(R"(enableformat="1")");
  formatted->SetText(u"ab");
  formatted->SetTextColor(kRed);
  EXPECT_EQ(Colours(*formatted), (std::vector<uint32_t>{kWhite, kWhite}));
  // The characters keep the white they were given, but the export now starts from red as the text
  // colour. It must therefore name white, and the length grows to 14 + 2 = 16.
  EXPECT_EQ(formatted->GetText(false, true), u"#{!0xFFFFFFFF}ab");
  EXPECT_EQ(formatted->GetTextLength(), 16);
  auto plain = Box("");
  plain->SetText(u"ab");
  plain->SetTextColor(kRed);
  EXPECT_EQ(plain->GetText(false, true), u"ab");
  // Chunks of an unformatted box take the text colour when drawn. The colour is therefore read
  // from the built node, with one child for each of the two characters.
  auto node = plain->GetLines()[0]->BuildNode();
  ASSERT_EQ(node->ChildSnapshot().size(), 2u);
  for (const auto& glyph : node->ChildSnapshot())
    EXPECT_EQ(StaticPointerCast<SceneNode>(glyph)->GetVisualProperties()->color[0], kRed);
}

TEST_F(GUIEditBox, SetModeEmptiesTheTypedBuffer) {
  auto box = Box("");
  // The character waits in the buffer and has not entered the text. Changing the mode discards it,
  // so it cannot arrive later under the new mode.
  box->AddTyped(u'a');
  box->SetMode(1);
  EXPECT_EQ(box->GetTypedBuffer(), u"");
  EXPECT_EQ(box->GetMode(), 1);
}

TEST_F(GUIEditBox, SetFontImportsTheRawTextAgainAndClearsUndo) {
  auto box = RichBox();
  Type(*box, u"a#{_mark}#{:test|q}");
  ASSERT_EQ(Describe(*box), "a[_mark]<:test|q>");
  ASSERT_FALSE(box->GetUndoRecords().empty());
  // The text is built again from its original markup, not from the export. The export would drop
  // "_mark" and turn the "test" link into its label. The undo records go, and the index returns to
  // -1.
  box->SetFont(2);
  EXPECT_EQ(box->GetFontSlot(), 2);
  EXPECT_EQ(Describe(*box), "a[_mark]<:test|q>");
  EXPECT_TRUE(box->GetUndoRecords().empty());
  EXPECT_EQ(box->GetUndoIndex(), -1);
  EXPECT_EQ(box->GetLines()[0]->GetHeight(), 30.0f);
  // There is no font in slot 9, so the call changes nothing and slot 2 stays in use.
  box->SetFont(9);
  EXPECT_EQ(box->GetFontSlot(), 2);
  EXPECT_EQ(box->GetFont(), Font::GetByIndex(2));
}

TEST_F(GUIEditBox, MissingFontMeasuresWithSlotZeroAndWarnsOnce) {
  auto box = Box(R"(font="7" lineheightfactor="1.25")");
  box->SetText(u"ab");
  // The box still works with slot 0: two characters of 8 px give 16, and 16 px times 1.25 gives a
  // height of 20.
  EXPECT_EQ(Logged("GUIEditBox::SetFont: no font in slot 7"), 1u);
  EXPECT_EQ(box->GetLines()[0]->GetWidth(), 16.0f);
  EXPECT_EQ(box->GetLines()[0]->GetHeight(), 20.0f);
  box->SetFont(8);
  // The shorter search text would match a warning about slot 8 too. The count staying at 1 shows
  // that the box warns once, not once per slot.
  EXPECT_EQ(Logged("GUIEditBox::SetFont: no font in slot"), 1u);
}

TEST_F(GUIEditBox, WithoutAnyFontLinesAreSixteenPixelsHigh) {
  // The table is emptied before the box is built, so slot 0 is not there to fall back on either.
  // Text, node and length must still work, with characters of no width.
  FontTable::Instance().Clear();
  auto box = Box(R"(multiline="1" width="100" height="40")");
  ASSERT_TRUE(box);
  box->SetText(u"ab\r\nc");
  EXPECT_EQ(box->GetLines()[0]->GetHeight(), 16.0f);
  EXPECT_EQ(box->GetLines()[0]->GetWidth(), 0.0f);
  EXPECT_TRUE(box->GetLines()[0]->BuildNode());
  EXPECT_EQ(box->GetTextLength(), 5);
}

TEST_F(GUIEditBox, LinkSignalQueuesIds) {
  auto box = RichBox();
  // Ids are kept in a set, so the repeated signal leaves a single entry. The id for all links is
  // queued beside the single one and does not replace it.
  LinkManager::Instance().emit(kTestLinks);
  LinkManager::Instance().emit(kTestLinks);
  LinkManager::Instance().emit(LinkManager::kAllLinks);
  EXPECT_EQ(box->GetPendingLinkIds(), (std::set<int32_t>{LinkManager::kAllLinks, kTestLinks}));
  // A box without the link flag does not take part, so its queue stays empty when the signal
  // comes.
  auto unlinked = Box(R"(enableformat="1")");
  LinkManager::Instance().emit(kHiddenLinks);
  EXPECT_TRUE(unlinked->GetPendingLinkIds().empty());
}

TEST_F(GUIEditBox, RefreshLinksRebuildsOnlyTheLinksOfTheId) {
  auto box = RichBox();
  box->SetText(u"#{:test|1}#{:_x|2}");
  auto& line = *box->GetLines()[0];
  ASSERT_TRUE(line.HasLinks());
  // Importing the text may already have built the links, so the counts are compared with these
  // starting values, not with zero.
  const int32_t test = testLinks->builds;
  const int32_t hidden = hiddenLinks->builds;
  struct Case {
    int32_t id;
    int32_t test;
    int32_t hidden;
  };
  // Each row gives the id and how many builds it adds for the two link types. The ids 0 and
  // kAllLinks reach both, while 5 belongs to neither.
  const Case cases[] = {
      {kTestLinks, 1, 0}, {kHiddenLinks, 0, 1}, {0, 1, 1}, {LinkManager::kAllLinks, 1, 1}, {5, 0, 0}};
  int32_t sumTest = test;
  int32_t sumHidden = hidden;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    LinkManager::Instance().PurgeCache(LinkManager::kAllLinks);
    // The node must exist before the refresh, or the check for a dropped node would hold without
    // any work. It is dropped for id 5 as well, although no link is rebuilt.
    line.BuildNode();
    line.RefreshLinks(c.id);
    sumTest += c.test;
    sumHidden += c.hidden;
    EXPECT_EQ(testLinks->builds, sumTest);
    EXPECT_EQ(hiddenLinks->builds, sumHidden);
    EXPECT_FALSE(line.GetCachedNode());
  }
  box->SetText(u"ab");
  EXPECT_FALSE(box->GetLines()[0]->HasLinks());
}

TEST_F(GUIEditBox, SetHandlerIgnoresEventsOutsideTheTable) {
  auto box = Box("");
  // Valid events are 0 to 25. The numbers on either side are logged and ignored, while 25 is
  // accepted but is not the change event, so the text change below counts nothing.
  box->SetHandler(26, &CountChange);
  box->SetHandler(-1, &CountChange);
  EXPECT_EQ(Logged("GUIEditBox::SetHandler: event 26 out of range"), 1u);
  EXPECT_EQ(Logged("GUIEditBox::SetHandler: event -1 out of range"), 1u);
  box->SetHandler(25, &CountChange);
  box->SetText(u"a");
  EXPECT_EQ(changes, 0);
}

TEST_F(GUIEditBox, UpdateLockReportsOnceAtTheOutermostEnd) {
  auto box = Box(R"(multiline="1")");
  box->SetHandler(::qlx::GUIEditBox::kEventChange, &CountChange);
  // Locks nest. Two calls open them, the inner end reports nothing, and the outer end reports both
  // edits as one change.
  box->BeginUpdate();
  box->BeginUpdate();
  box->InsertText(u"a", 0);
  box->AppendLine(u"b", true);
  box->EndUpdate();
  EXPECT_EQ(changes, 0);
  box->EndUpdate();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(box->IsLocked());
}

TEST_F(GUIEditBox, LayoutAttributes) {
  // A size with "%" is a share of the screen: 0.5 gives 400 and 0.1 gives 60. An unknown colour
  // name leaves each attribute at its own fallback, 0 for the shadow and white for the caret. The
  // line height factor 0.1 is not accepted and becomes 1.3. The charset also lists the characters
  // of the colour code used in the text child.
  auto box = Box(
      R"(width="%0.5" height="%0.1" charset="ab#{}!red" mode="1" tag="0x10" bgcolor="red" textcolor="gold" )"
      R"(shadowcolor="nosuch" selcolor="green" caretcolor="nosuch" caretcolor2="0x12345678" )"
      R"(multiline="1" maskingchar="#" lineheightfactor="0.1" font="1" useinputhistory="0" )"
      R"(maxtextlength="33" enableformat="1" enableicons="0" enablelinks="1" enablesubstitution="1")",
      "<text>#{!red}ab</text><hint>$hierarchy.ok</hint>");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->GetName(), "e");
  EXPECT_EQ(box->GetWidth(), 400.0f);
  EXPECT_EQ(box->GetHeight(), 60.0f);
  EXPECT_EQ(box->GetAllowedCharacters(), u"ab#{}!red");
  EXPECT_EQ(box->GetMode(), 1);
  EXPECT_EQ(box->GetUserValue(), 16);
  EXPECT_EQ(box->GetBackgroundColor(), 0xFFFF0000u);
  EXPECT_EQ(box->GetTextColor(), 0xFFFFD700u);
  EXPECT_EQ(box->GetShadowColor(), 0u);
  EXPECT_EQ(box->GetSelectionColor(), 0xFF00FF00u);
  EXPECT_EQ(box->GetCaretColor(), 0xFFFFFFFFu);
  EXPECT_EQ(box->GetSecondCaretColor(), 0x12345678u);
  EXPECT_FALSE(box->IsSingleLine());
  EXPECT_EQ(box->GetMaskingChar(), u'#');
  EXPECT_EQ(box->GetLineHeightFactor(), 1.3f);
  EXPECT_EQ(box->GetFontSlot(), 1);
  EXPECT_EQ(box->GetInputHistoryMode(), 0);
  EXPECT_EQ(box->GetMaxLength(), 33);
  EXPECT_TRUE(box->IsFormatted());
  EXPECT_FALSE(box->HasIcons());
  EXPECT_TRUE(box->HasLinks());
  EXPECT_TRUE(box->HasSubstitution());
  EXPECT_EQ(box->GetHint(), u"OK");
  EXPECT_EQ(Describe(*box), "ab");
  EXPECT_EQ(Colours(*box), (std::vector<uint32_t>{kRed, kRed}));
  // Text from the layout is the starting content, so there is nothing to undo.
  EXPECT_TRUE(box->GetUndoRecords().empty());
  EXPECT_EQ(box->GetOwner(), Find("holder").get());
  EXPECT_EQ(box->GetKind(), 3);
}

TEST_F(GUIEditBox, CornersGiveCentreAndSize) {
  struct Case {
    const char* attributes;
    const char* children;
    Vector2f centre;
    float width;
    float height;
  };
  // One corner plus a size fixes the centre, with y growing downwards: a left top corner at 0
  // gives (100, 20). Two corners give both, here 30 - 10 = 20 wide and 50 - 10 = 40 high. A
  // position is the centre itself. The single-line box ignores the height of 100.
  const Case cases[] = {
      {R"(multiline="1" width="200" height="40")",
       R"(<lefttop><x>0</x><y>0</y><z>0</z></lefttop>)",
       {100, 20},
       200,
       40},
      {R"(multiline="1" width="200" height="40")",
       R"(<bottomright><x>0</x><y>0</y><z>0</z></bottomright>)",
       {-100, -20},
       200,
       40},
      {R"(multiline="1")",
       R"(<topleft><x>10</x><y>10</y></topleft><rightbottom><x>30</x><y>50</y></rightbottom>)",
       {20, 30},
       20,
       40},
      {R"(multiline="1" width="20" height="30")", R"(<position><x>7</x><y>9</y></position>)", {7, 9}, 20, 30},
      {R"(width="100" height="100")", "", {0, 0}, 100, 20.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    auto box = Box(c.attributes, c.children);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetCentre().x, c.centre.x);
    EXPECT_EQ(box->GetCentre().y, c.centre.y);
    EXPECT_EQ(box->GetWidth(), c.width);
    EXPECT_FLOAT_EQ(box->GetHeight(), c.height);
  }
}

// The fuzz body under the normal compiler: seeded random inputs built from pieces of markup, then every
// committed seed of the corpus.
TEST_F(GUIEditBox, RandomEditsKeepTheInvariants) {
  // Several pieces are halves of codes, so joining them at random gives complete, broken and
  // nested markup. The lone 0xD83D is half of a surrogate pair and no character by itself.
  static const char16_t* const kPieces[] = {
      u"a",     u"bc",    u" ",      u",",      u"\r\n",   u"\n",      u"#{",        u"}",
      u"coin",  u"_mark", u":test|", u":_x|",   u"#{!",    u"red}",    u"#{!}",      u"#{^40}",
      u"#[@2]", u"#[*2]", u"#[@9]",  u"\u00e9", u"\xd83d", u"#{coin}", u"#{:test|q}"};
  // With a fixed seed the engine yields the same numbers on each platform, so a failing run can be
  // repeated by its number. Taking the remainder keeps it so, since the results of the library's
  // distributions may differ.
  std::mt19937 random(29);
  for (int32_t run = 0; run < 300; ++run) {
    std::u16string text;
    for (int32_t n = 0; n < 24; ++n) text += kPieces[random() % std::size(kPieces)];
    // One random byte comes before the text. The characters follow as two bytes each, low byte
    // first, so 0xD83D becomes 3D D8.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(random())};
    for (char16_t c : text) {
      bytes.push_back(static_cast<uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    // The routine returns an empty string on success, and otherwise a text that the failure
    // message shows.
    ASSERT_EQ(fuzz::RunEditText(bytes.data(), bytes.size()), "") << "run " << run;
  }
  int32_t seeds = 0;
  // The path depends on the working directory, which must be the one that contains "tests". A
  // directory that does not exist makes the iterator throw.
  const auto corpus = std::filesystem::current_path() / "tests/fuzz/corpus/edit_text";
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seeds;
    EXPECT_EQ(fuzz::RunEditText(seed.data(), seed.size()), "") << entry.path().filename();
  }
  // Without this the test would pass on an empty directory.
  EXPECT_GE(seeds, 5);
}

}  // namespace
}  // namespace qlx::test::gui_edit_box_test
