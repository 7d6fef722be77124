/*
 * Runs edit boxes inside real GUI screens and checks what a scripted frame of typed text, held
 * keys, key presses or mouse positions does to them. A test builds a box, pushes its screen, runs
 * frames, and then reads the text, caret, selection, colours, focus or clipboard back from the
 * box. Many tests share process-wide state such as the GUI manager, input history, link manager
 * and clipboard, so table-driven tests pop all screens after each pass and reset whatever the next
 * pass would inherit. Later tests cover timing: refresh intervals, font reloads, focus loss and
 * keys typed during a screen transition.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/Clipboard.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/InputHistory.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/TransitionScreen.h"
#include "engine/gui/widget/ForwardedCharacter.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/gui/widget/SubstitutionTable.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/gui/widget/EditBoxFixture.h"

namespace qlx::test::gui_edit_box_input_test {
namespace {

using EditBox = ::qlx::GUIEditBox;

// SDL's video subsystem (the dummy driver), whose clipboard works without a window.
class ScopedVideo {
 public:
  ScopedVideo() { ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
  ~ScopedVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  // A copy would call SDL_QuitSubSystem a second time for a single init, so copying is ruled out.
  ScopedVideo(const ScopedVideo&) = delete;
  ScopedVideo& operator=(const ScopedVideo&) = delete;
  // This initialiser runs before the constructor body, so the value tests see is the result of the
  // init call. Tests assert it before they touch the clipboard.
  bool ok = false;
};

// SDL hands over an allocated string that the caller must release with SDL_free, so the text is
// copied before it is freed. A null result becomes an empty string.
std::string SystemClipboard() {
  char* text = SDL_GetClipboardText();
  std::string copy = text != nullptr ? text : "";
  SDL_free(text);
  return copy;
}

using GUIEditBox = GUIEditBoxSuite;

TEST_F(GUIEditBox, TypedCharactersTakeTheColourOfTheChunkBeforeTheCaret) {
  auto box = Focused(R"(multiline="1" enableformat="1" width="200" height="100")");
  box->SetText(u"#{!red}ab\r\n");
  Frame(u"c");  // column 0 of the second line: the last chunk of the line above
  box->SetCaret({1, 0}, false);
  Frame(u"d");
  box->SetCaret({0, 0}, false);
  Frame(u"e");  // the very start: the text colour
  EXPECT_EQ(Describe(*box), "eadb|c");
  EXPECT_EQ(Colours(*box, 0), (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u}));
  EXPECT_EQ(Colours(*box, 1), (std::vector<uint32_t>{0xFFFF0000u}));
}

TEST_F(GUIEditBox, EnterBreaksTheLineOnlyInMultiLineBoxes) {
  // The same three characters go to both boxes. Without the multiline attribute the carriage
  // return is dropped and leaves no trace in the text.
  for (const auto& [attributes, expected] :
       std::vector<std::pair<const char*, const char*>>{{"", "ab"}, {R"(multiline="1")", "a|b"}}) {
    auto box = Focused(attributes);
    Frame(u"a\rb");
    EXPECT_EQ(Describe(*box), expected) << attributes;
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIEditBox, BackspaceDeletesACharacterOrAWordOrTheSelection) {
  struct Case {
    const char* what;
    // The other end of the selection is fixed at column 7, the end of "one two". An anchor of 7
    // therefore means that nothing is selected.
    EditPosition anchor;
    Keys held;
    const char* expected;
  };
  // Ctrl removes "two" but keeps the space before it. An anchor at column 1 selects "ne two", and
  // one backspace removes all of that, leaving "o".
  const Case cases[] = {
      {"one character", {7, 0}, {}, "one tw"},
      {"a word with Ctrl", {7, 0}, {kKeyLeftControl}, "one "},
      {"the selection", {1, 0}, {}, "o"},
  };
  for (const Case& c : cases) {
    auto box = Focused("");
    box->SetText(u"one two");
    box->SetSelection(c.anchor, {7, 0});
    Frame(u"\b", c.held);
    EXPECT_EQ(Describe(*box), c.expected) << c.what;
    GUIManager::Instance().PopAllScreens();
  }
}

// The box is given the focus flag first, so the empty text comes from its mode 0 and not from a
// lack of focus.
TEST_F(GUIEditBox, ReadOnlyBoxesIgnoreTypedCharacters) {
  auto box = Box(R"(mode="0")");
  Show();
  box->SetFocusFlag(true);
  Frame(u"x");
  EXPECT_EQ(Describe(*box), "");
}

// The forwarding box keeps its own text, passes the focus on, and the next box receives "k" within
// the same frame. Nothing stays pending afterwards.
TEST_F(GUIEditBox, ForwardingBoxHandsTheCharacterToTheNextBoxAndHandlesNoKey) {
  LoadFile("/-gui/test/edit.xml");
  ASSERT_TRUE(loaded);
  Show();
  auto forward = Named("forward");
  auto next = Named("next");
  forward->SetText(u"abc");
  forward->SetCaret({0, 0}, false);
  forward->SetFocus(true);
  // End goes down in the same frame as the "k". A box that handled it would move the caret from 0
  // to 3, so the caret still at 0 shows that the key was ignored.
  Frame(u"k", {}, {kKeyEnd});
  EXPECT_EQ(Text(*forward), u"abc");
  EXPECT_EQ(forward->GetCaret(), (EditPosition{0, 0}));
  EXPECT_FALSE(forward->HasFocus());
  EXPECT_TRUE(next->HasFocus());
  EXPECT_EQ(Text(*next), u"k");
  EXPECT_EQ(ForwardedCharacter::Instance().pending, 0);
}

// With no other box on the screen the forwarding box keeps the focus, and the character must not
// linger in the shared pending slot.
TEST_F(GUIEditBox, ForwardedCharacterWithNoBoxToTakeItIsDropped) {
  auto box = Focused(R"(mode="1")");
  ASSERT_TRUE(box->HasFocus());
  Frame(u"k");
  EXPECT_TRUE(box->HasFocus());
  EXPECT_EQ(ForwardedCharacter::Instance().pending, 0);
  // A box of a later screen types nothing of it.
  GUIManager::Instance().PopAllScreens();
  auto later = Focused("");
  // An empty frame gives a leftover character its chance to arrive; the text must still be empty
  // after it.
  Frame(u"");
  EXPECT_EQ(Text(*later), u"");
}

TEST_F(GUIEditBox, KeyTableMovesTheCaretAndEditsByModifiersAndModes) {
  struct Case {
    const char* what;
    const char* attributes;
    EditPosition caret;
    int32_t key;
    Keys held;
    const char16_t* text;
    // Where the selection starts once the key has been handled. It equals the end position when
    // nothing is selected, so plain moves list the same position twice and Shift moves keep the
    // starting caret here.
    EditPosition anchor;
    EditPosition end;
  };
  // The text is "ab cd\r\nef\r\ngh" in a multi-line box of three visible lines.
  const char* multi = R"(multiline="1" width="200" height="60" lineheightfactor="1.25")";
  const Case cases[] = {
      {"Ctrl+A", multi, {1, 1}, kKeyA, {kKeyLeftControl}, u"ab cd\r\nef\r\ngh", {0, 0}, {2, 2}},
      {"A alone is no key of the table", multi, {1, 1}, kKeyA, {}, u"ab cd\r\nef\r\ngh", {1, 1}, {1, 1}},
      {"Delete", multi, {1, 0}, kKeyDelete, {}, u"a cd\r\nef\r\ngh", {1, 0}, {1, 0}},
      {"Ctrl+Delete: a word",
       multi,
       {0, 0},
       kKeyDelete,
       {kKeyLeftControl},
       u" cd\r\nef\r\ngh",
       {0, 0},
       {0, 0}},
      {"Delete at a line end joins", multi, {5, 0}, kKeyDelete, {}, u"ab cdef\r\ngh", {5, 0}, {5, 0}},
      {"Delete in mode 1",
       R"(multiline="1" mode="1")",
       {1, 0},
       kKeyDelete,
       {},
       u"ab cd\r\nef\r\ngh",
       {1, 0},
       {1, 0}},
      {"Left", multi, {1, 1}, kKeyLeft, {}, u"ab cd\r\nef\r\ngh", {0, 1}, {0, 1}},
      {"Shift+Left", multi, {1, 1}, kKeyLeft, {kKeyLeftShift}, u"ab cd\r\nef\r\ngh", {1, 1}, {0, 1}},
      {"Ctrl+Right", multi, {0, 0}, kKeyRight, {kKeyRightControl}, u"ab cd\r\nef\r\ngh", {2, 0}, {2, 0}},
      {"Up keeps the column", multi, {2, 1}, kKeyUp, {}, u"ab cd\r\nef\r\ngh", {2, 0}, {2, 0}},
      {"Up on the first line", multi, {2, 0}, kKeyUp, {}, u"ab cd\r\nef\r\ngh", {2, 0}, {2, 0}},
      {"Shift+Down clamps the column",
       multi,
       {4, 0},
       kKeyDown,
       {kKeyLeftShift},
       u"ab cd\r\nef\r\ngh",
       {4, 0},
       {2, 1}},
      {"Down on the last line", multi, {1, 2}, kKeyDown, {}, u"ab cd\r\nef\r\ngh", {1, 2}, {1, 2}},
      {"Home", multi, {2, 1}, kKeyHome, {}, u"ab cd\r\nef\r\ngh", {0, 1}, {0, 1}},
      {"Ctrl+Home", multi, {2, 1}, kKeyHome, {kKeyLeftControl}, u"ab cd\r\nef\r\ngh", {0, 0}, {0, 0}},
      {"Shift+Home", multi, {2, 1}, kKeyHome, {kKeyLeftShift}, u"ab cd\r\nef\r\ngh", {2, 1}, {0, 1}},
      {"End", multi, {0, 0}, kKeyEnd, {}, u"ab cd\r\nef\r\ngh", {5, 0}, {5, 0}},
      {"Ctrl+Shift+End",
       multi,
       {0, 0},
       kKeyEnd,
       {kKeyLeftControl, kKeyLeftShift},
       u"ab cd\r\nef\r\ngh",
       {0, 0},
       {2, 2}},
      {"Ctrl+PgDn: last visible line",
       multi,
       {1, 0},
       kKeyPageDown,
       {kKeyLeftControl},
       u"ab cd\r\nef\r\ngh",
       {1, 2},
       {1, 2}},
      {"Ctrl+PgUp: first visible line",
       multi,
       {1, 2},
       kKeyPageUp,
       {kKeyLeftControl},
       u"ab cd\r\nef\r\ngh",
       {1, 0},
       {1, 0}},
      {"PgUp moves by the visible lines",
       multi,
       {1, 2},
       kKeyPageUp,
       {},
       u"ab cd\r\nef\r\ngh",
       {1, 0},
       {1, 0}},
      {"Shift+PgDn", multi, {1, 0}, kKeyPageDown, {kKeyLeftShift}, u"ab cd\r\nef\r\ngh", {1, 0}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = Focused(c.attributes);
    box->SetText(u"ab cd\r\nef\r\ngh");
    // The caret is set after the text because SetText leaves it at the end of the new text.
    box->SetCaret(c.caret, false);
    Key(c.key, c.held);
    EXPECT_EQ(box->GetText(false, false), c.text);
    EXPECT_EQ(box->GetAnchor(), c.anchor);
    EXPECT_EQ(box->GetSelectionEnd(), c.end);
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIEditBox, PageKeysScrollByTheVisibleLines) {
  auto box = Focused(R"(multiline="1" width="200" height="50" lineheightfactor="1.25")");
  // Seven lines, of which two fit whole: the box is 50 high, and a line takes 20 at the factor of
  // 1.25. Each page key thus moves both the first visible line and the caret by two, going 0, 2, 4
  // and back to 2.
  box->SetText(u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6");
  box->SetCaret({0, 0}, false);
  Key(kKeyPageDown);
  EXPECT_EQ(box->GetScrollLine(), 2);
  EXPECT_EQ(box->GetCaret(), (EditPosition{0, 2}));
  Key(kKeyPageDown);
  EXPECT_EQ(box->GetScrollLine(), 4);
  EXPECT_EQ(box->GetCaret(), (EditPosition{0, 4}));
  Key(kKeyPageUp);
  EXPECT_EQ(box->GetScrollLine(), 2);
  EXPECT_EQ(box->GetCaret(), (EditPosition{0, 2}));
}

// The letters are typed in separate frames and undone one at a time: "ab" becomes "a", then the
// empty text. One redo brings back only the "a". Either Ctrl key works.
TEST_F(GUIEditBox, UndoAndRedoKeysReachTheModel) {
  auto box = Focused("");
  Frame(u"a");
  Frame(u"b");
  Key(kKeyZ, {kKeyLeftControl});
  EXPECT_EQ(Text(*box), u"a");
  Key(kKeyZ, {kKeyRightControl});
  EXPECT_EQ(Text(*box), u"");
  Key(kKeyY, {kKeyLeftControl});
  EXPECT_EQ(Text(*box), u"a");
  Key(kKeyZ);  // Z alone is no key of the table
  EXPECT_EQ(Text(*box), u"a");
}

TEST_F(GUIEditBox, UpAndDownRecallTheInputHistory) {
  InputHistory::Instance().Add(u"first");
  InputHistory::Instance().Add(u"second #{!red}");
  auto box = Focused(R"(enableformat="1")");
  // The newest entry comes first. The third press is already at the oldest entry and repeats it
  // instead of wrapping round or clearing the box.
  const std::u16string expected[] = {u"second #{!red}", u"first", u"first"};
  for (const auto& text : expected) {
    Key(kKeyUp);
    // Recalled lines are taken as they stand, without reading their codes.
    EXPECT_EQ(Text(*box), text);
    // The caret goes to the end of the recalled line. For "second #{!red}" that is column 14,
    // since each character of the unread colour code takes a column of its own.
    EXPECT_EQ(box->GetCaret(), (EditPosition{static_cast<int32_t>(text.size()), 0}));
  }
  Key(kKeyDown);
  EXPECT_EQ(Text(*box), u"second #{!red}");
  Key(kKeyDown);  // at the last entry: nothing
  EXPECT_EQ(Text(*box), u"second #{!red}");
  // Recalling lines adds nothing to the history, so it still holds just the two entries.
  EXPECT_EQ(InputHistory::Instance().GetLines().size(), 2u);
}

// Colour codes in a recalled line stay plain text, but complete icon and link runs are converted
// when the box enables them. The unknown name "nope" and the unclosed run at the end stay as typed
// characters.
TEST_F(GUIEditBox, RecalledHistoryLinesStillTurnCompleteRunsIntoIconsAndLinks) {
  InputHistory::Instance().Add(u"pay #{coin} to #{:test|x} #{!red}#{nope} #{coin");
  struct Case {
    const char* attributes;
    const char* expected;
  };
  const Case cases[] = {
      {R"(enableformat="1" enableicons="1" enablelinks="1")",
       "pay [coin] to <:test|x> #{!red}#{nope} #{coin"},
      {R"(enableformat="1")", "pay #{coin} to #{:test|x} #{!red}#{nope} #{coin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // The cursor belongs to the shared history and was moved by the pass before, so it is put back
    // before each new box.
    InputHistory::Instance().SetCursor(0);
    auto box = Focused(c.attributes);
    Key(kKeyUp);
    EXPECT_EQ(Describe(*box), c.expected);
    // Columns count chunks, not characters of markup: a converted icon or link takes a single
    // column. The end of the line is therefore read from the line itself.
    EXPECT_EQ(box->GetCaret(), (EditPosition{box->GetLines()[0]->GetChunkCount(), 0}));
    GUIManager::Instance().PopAllScreens();
  }
}

// In mode 1 a plain Up in an empty box recalls nothing; it takes either Ctrl or some text already
// in the box.
TEST_F(GUIEditBox, HistoryModeOneRecallsOnlyWithCtrlOrText) {
  InputHistory::Instance().Add(u"old");
  struct Case {
    const char* what;
    const char16_t* text;
    Keys held;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"empty box", u"", {}, u""},
      {"empty box with Ctrl", u"", {kKeyLeftControl}, u"old"},
      {"box with text", u"x", {}, u"old"},
  };
  for (const Case& c : cases) {
    InputHistory::Instance().SetCursor(0);
    auto box = Focused(R"(useinputhistory="1")");
    box->SetText(c.text);
    Key(kKeyUp, c.held);
    EXPECT_EQ(Text(*box), c.expected) << c.what;
    GUIManager::Instance().PopAllScreens();
  }
  auto none = Focused(R"(useinputhistory="0" multiline="1")");
  none->SetText(u"a\r\nb");
  Key(kKeyUp);
  EXPECT_EQ(Text(*none), u"a\r\nb");
  EXPECT_EQ(none->GetCaret(), (EditPosition{1, 0}));
}

// Up finds no entry to recall, so the text must not be replaced by an empty line and the caret
// stays at the end.
TEST_F(GUIEditBox, EmptyHistoryChangesNothing) {
  auto box = Focused("");
  box->SetText(u"ab");
  Key(kKeyUp);
  EXPECT_EQ(Text(*box), u"ab");
  EXPECT_EQ(box->GetCaret(), (EditPosition{2, 0}));
}

TEST_F(GUIEditBox, CopyCutAndPasteKeys) {
  ScopedVideo video;
  ASSERT_TRUE(video.ok);
  struct Case {
    const char* what;
    const char* attributes;
    int32_t key;
    Keys held;
    // What the system clipboard must hold after the key. "before" means that the key left it
    // alone.
    std::string clipboard;
    const char16_t* text;
  };
  // Password boxes refuse both copy and cut, and a refused cut also keeps the text. Paste replaces
  // the selected "bc", so "abcd" becomes "a", "before", "d". In mode 1 a cut still copies but
  // removes nothing, and a paste does nothing.
  const Case cases[] = {
      {"Ctrl+C", "", kKeyC, {kKeyLeftControl}, "bc", u"abcd"},
      {"Ctrl+Insert", "", kKeyInsert, {kKeyLeftControl}, "bc", u"abcd"},
      {"Ctrl+X", "", kKeyX, {kKeyLeftControl}, "bc", u"ad"},
      {"Shift+Delete", "", kKeyDelete, {kKeyLeftShift}, "bc", u"ad"},
      {"Ctrl+X in mode 1 copies only", R"(mode="1")", kKeyX, {kKeyLeftControl}, "bc", u"abcd"},
      {"Ctrl+C in a password box", R"(maskingchar="*")", kKeyC, {kKeyLeftControl}, "before", u"abcd"},
      {"Ctrl+X in a password box", R"(maskingchar="*")", kKeyX, {kKeyLeftControl}, "before", u"abcd"},
      {"Ctrl+V", "", kKeyV, {kKeyLeftControl}, "before", u"abefored"},
      {"Shift+Insert", "", kKeyInsert, {kKeyRightShift}, "before", u"abefored"},
      {"Ctrl+V in mode 1", R"(mode="1")", kKeyV, {kKeyLeftControl}, "before", u"abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A known text is put in place for each pass, so that an untouched clipboard can be told from
    // one written by the key.
    ASSERT_EQ(SDL_SetClipboardText("before"), 0);
    auto box = Focused(c.attributes);
    box->SetText(u"abcd");
    box->SetSelection({1, 0}, {3, 0});
    Key(c.key, c.held);
    EXPECT_EQ(SystemClipboard(), c.clipboard);
    EXPECT_EQ(Text(*box), c.text);
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIEditBox, CopyFromTheLogAndPasteRestoresColoursIconsAndHiddenLinks) {
  ScopedVideo video;
  ASSERT_TRUE(video.ok);
  LoadFile("/-gui/test/edit.xml");
  ASSERT_TRUE(loaded);
  auto log = Named("log");
  log->SelectAll();
  log->Copy();
  // Other programs get display text only. The icon has none, which leaves the two spaces around it
  // side by side.
  EXPECT_EQ(SystemClipboard(), "log red  Link Link");
  auto target = RichBox();
  target->Paste();
  // The ":_x" link comes back as a link; the other one as its display text.
  EXPECT_EQ(Describe(*target), "log red [coin] Link <:_x|y>");
  // Column 4 is the "r" of "red", after "l", "o", "g" and a space. That space at column 3 is still
  // white, so the colour begins exactly where it did in the log.
  EXPECT_EQ(Colours(*target)[4], 0xFFFF0000u);
  EXPECT_EQ(Colours(*target)[3], 0xFFFFFFFFu);
}

TEST_F(GUIEditBox, TextFromAnotherProgramMakesNoLinks) {
  ScopedVideo video;
  ASSERT_TRUE(video.ok);
  auto linked = RichBox();
  // The text goes straight to SDL and not through a box's Copy, as if another program had put it
  // there.
  ASSERT_EQ(SDL_SetClipboardText("x#{:test|y}"), 0);
  linked->Paste();
  for (const auto& chunk : linked->GetLines()[0]->GetChunks()) EXPECT_TRUE(chunk->IsCharacter());
  EXPECT_EQ(Describe(*linked).substr(0, 1), "x");
  // A box without formatting takes the same text unchanged, markup characters included.
  auto plain = Box("");
  plain->Paste();
  EXPECT_EQ(Describe(*plain), "x#{:test|y}");
}

TEST_F(GUIEditBox, LeftPressFocusesAndPlacesTheCaretAndADragExtendsTheSelection) {
  auto box = Box(R"(width="200")");
  Show();
  box->SetText(u"abcdefgh");
  ASSERT_FALSE(box->HasFocus());
  // The text starts at x = −100; characters are 8 px wide.
  script->Run(::qlx::test::Frame(-100 + 12, 0, true));
  EXPECT_TRUE(box->HasFocus());
  EXPECT_TRUE(box->IsActive());
  EXPECT_EQ(box->GetCaret(), (EditPosition{1, 0}));
  EXPECT_EQ(box->GetAnchor(), (EditPosition{1, 0}));
  // 36 px falls in the character from 32 to 40, which gives column 4. The anchor stays where the
  // press was.
  script->Run(::qlx::test::Frame(-100 + 36, 30, true));  // below the box: the drag layer follows
  EXPECT_EQ(box->GetAnchor(), (EditPosition{1, 0}));
  EXPECT_EQ(box->GetCaret(), (EditPosition{4, 0}));
  script->Run(::qlx::test::Frame(-100 + 36, 30, false));
  EXPECT_FALSE(box->IsActive());
  // The button is already up and the pointer is over column 6, yet the caret must stay at 4. The
  // same point with Shift and a press then extends the selection to 6.
  script->Run(::qlx::test::Frame(-100 + 52, 0, false));  // a move without the drag changes nothing
  EXPECT_EQ(box->GetCaret(), (EditPosition{4, 0}));
  // Shift+press extends from the anchor.
  script->Run(::qlx::test::Frame(-100 + 52, 0, true).Hold({kKeyLeftShift}));
  EXPECT_EQ(box->GetAnchor(), (EditPosition{1, 0}));
  EXPECT_EQ(box->GetCaret(), (EditPosition{6, 0}));
}

// An input box needs Ctrl for a click to reach the link, while a box of mode 1 passes a plain
// click on.
TEST_F(GUIEditBox, ClicksOnLinksFollowTheModeAndCtrlRule) {
  struct Case {
    const char* what;
    const char* mode;
    Keys held;
    size_t events;
  };
  const Case cases[] = {
      {"plain click in an input box", "2", {}, 0},
      {"Ctrl+click in an input box", "2", {kKeyLeftControl}, 1},
      {"plain click in a forwarding box", "1", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder is shared by all passes, so old events would spoil the count.
    testLinks->events.clear();
    auto box = RichBox(std::string("mode=\"") + c.mode + "\"");
    Show();
    box->SetText(u"ab #{:test|x}");
    // The link is 10 px wide after three characters: x from 24 to 34 of the box's left edge −100.
    script->Run(::qlx::test::Frame(-100 + 28, -20, true).Hold(c.held));
    script->Run(::qlx::test::Frame(-100 + 28, -20, false).Hold(c.held));
    ASSERT_EQ(testLinks->events.size(), c.events);
    if (c.events != 0) {
      EXPECT_EQ(testLinks->events[0], (std::pair<std::u16string, int32_t>{u"x", 1}));
    }
    // The caret is placed whether or not the link was followed. The link is the fourth chunk, so
    // the position before it is column 3.
    EXPECT_EQ(box->GetCaret(), (EditPosition{3, 0}));
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIEditBox, HoverOverALinkShowsItsHintAndTheLinkCursorUnderTheRule) {
  auto box = RichBox();
  Show();
  box->SetText(u"ab #{:test|x}");
  // 8 px is the left edge of "b", which is outside the link, so there is no hint yet.
  script->Run(::qlx::test::Frame(-100 + 8, -20));
  EXPECT_EQ(box->GetRoot()->GetHint(), u"");
  script->Run(::qlx::test::Frame(-100 + 28, -20));
  EXPECT_EQ(box->GetRoot()->GetHint(), u"A hint");
  EXPECT_EQ(Mouse().GetCursorId(), 3);
  // The pointer does not move between these frames; only Ctrl changes. The cursor must follow the
  // key alone, to 1 while it is held and back to 3 after it.
  script->Run(::qlx::test::Frame(-100 + 28, -20).Hold({kKeyLeftControl}));
  EXPECT_EQ(Mouse().GetCursorId(), 1);
  script->Run(::qlx::test::Frame(-100 + 28, -20));
  EXPECT_EQ(Mouse().GetCursorId(), 3);
}

TEST_F(GUIEditBox, HiddenParentLosesTheFocusWithin200MsToTheNextBox) {
  LoadFile("/-gui/test/edit.xml");
  ASSERT_TRUE(loaded);
  Show();
  auto input = Named("input");
  ASSERT_TRUE(input->HasFocus());
  Find("inputholder")->SetVisible(false);
  // The time is read right after hiding. The loop stops at 400 ms, so a box that never loses its
  // focus fails the test instead of hanging it. The pointer is kept far from the box.
  const int64_t hidden = script->Elapsed();
  while (input->HasFocus() && script->Elapsed() - hidden < 400) script->Run(::qlx::test::Frame(-1000, -1000));
  EXPECT_FALSE(input->HasFocus());
  // The bound is the 200 ms of the rule plus 16 ms.
  EXPECT_LE(script->Elapsed() - hidden, 216);
  // The log forwards and takes no Tab stop: the password box is the next one.
  EXPECT_TRUE(Named("password")->HasFocus());
}

TEST_F(GUIEditBox, LinkSignalsWithinOneSecondRefreshOnceAndOnlyTheirLinks) {
  auto box = RichBox();
  box->SetText(u"#{:test|1} #{:_x|2}");
  // The baselines are taken after SetText, because building the links for the first time counts
  // too.
  const int32_t test = testLinks->builds;
  const int32_t hidden = hiddenLinks->builds;
  // Without the purge, a refresh could be served from the cache and the build count would show
  // nothing.
  LinkManager::Instance().PurgeCache(kTestLinks);
  AdvanceTime(1001);
  LinkManager::Instance().emit(kTestLinks);
  LinkManager::Instance().emit(kTestLinks);
  // Two signals came before this update and they cost one build between them.
  box->Update();
  EXPECT_EQ(testLinks->builds, test + 1);
  LinkManager::Instance().PurgeCache(kTestLinks);
  LinkManager::Instance().emit(kTestLinks);
  // Only 500 ms have passed since the last refresh, so the new signal has to wait. A further 501
  // ms makes 1001, and the second build follows.
  AdvanceTime(500);
  box->Update();
  EXPECT_EQ(testLinks->builds, test + 1);
  AdvanceTime(501);
  box->Update();
  EXPECT_EQ(testLinks->builds, test + 2);
  // The second link has a different id that was never signalled, so its count must not move.
  EXPECT_EQ(hiddenLinks->builds, hidden);
  EXPECT_TRUE(box->GetPendingLinkIds().empty());
}

// The box looks for a changed font at intervals of about 200 ms. The first check finds the same
// font and logs nothing.
TEST_F(GUIEditBox, FontReloadedIntoTheSlotRebuildsTheTextOnce) {
  auto box = RichBox(R"(font="1")");
  box->SetText(u"#{!red}ab");
  AdvanceTime(201);
  box->Update();
  EXPECT_EQ(Logged("* GUIEditBox: font changing detected! Updated."), 0u);
  Font::Load(1, "/font/sansbold20.xml");
  // After the reload only 100 ms have passed, so the change is not noticed yet. The next 101 ms
  // bring the total to 201 and trigger one rebuild.
  AdvanceTime(100);
  box->Update();
  EXPECT_EQ(Logged("font changing detected"), 0u);
  AdvanceTime(101);
  box->Update();
  EXPECT_EQ(Logged("* GUIEditBox: font changing detected! Updated."), 1u);
  EXPECT_EQ(box->GetFont(), Font::GetByIndex(1));
  EXPECT_EQ(Describe(*box), "ab");
  // The red survives the rebuild although its code is not part of the visible text.
  EXPECT_EQ(Colours(*box), (std::vector<uint32_t>{0xFFFF0000u, 0xFFFF0000u}));
  EXPECT_EQ(box->GetLines()[0]->GetHeight(), 30.0f);
  // Five further checks see the new font as current, so the log still holds one line.
  for (int32_t i = 0; i < 5; ++i) {
    AdvanceTime(201);
    box->Update();
  }
  EXPECT_EQ(Logged("font changing detected"), 1u);
}

// Slot 7 has no font. Ten checks in a row must not each take that for a change and fill the log.
TEST_F(GUIEditBox, EmptyFontSlotWritesNoRepeatedLine) {
  auto box = Box(R"(font="7")");
  for (int32_t i = 0; i < 10; ++i) {
    AdvanceTime(201);
    box->Update();
  }
  EXPECT_EQ(Logged("font changing detected"), 0u);
}

TEST_F(GUIEditBox, SubstitutionReplacesTypedWordsUnlessCtrlOrAltIsHeld) {
  SubstitutionTable::Instance().AddForTest(u"teh", u"the");
  struct Case {
    const char* what;
    const char* attributes;
    Keys held;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"substituted", R"(enablesubstitution="1")", {}, u"a the"},
      {"flag off", "", {}, u"a teh"},
      {"Ctrl held", R"(enablesubstitution="1")", {kKeyLeftControl}, u"a teh"},
      {"Alt held", R"(enablesubstitution="1")", {kKeyLeftAlt}, u"a teh"},
  };
  for (const Case& c : cases) {
    auto box = Focused(c.attributes);
    // One character per frame, as a user types. The replacement happens as the final "h" completes
    // the word, with no space needed after it.
    for (char16_t ch : std::u16string(u"a teh")) Frame(std::u16string(1, ch), c.held);
    EXPECT_EQ(Text(*box), c.expected) << c.what;
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIEditBox, PasswordCharactersAreOverwrittenWhenTheTextGoes) {
  for (const bool masked : {true, false}) {
    auto box = Focused(masked ? R"(maskingchar="*")" : "");
    Frame(u"pw");
    // This reference keeps the first chunk alive after SetText drops it from the line, so its
    // character can still be read. In a masked box it must have been overwritten with zero; in a
    // plain box it is still "p".
    const IntrusivePtr<::qlx::GUIEditBox::Chunk> kept = box->GetLines()[0]->GetChunks()[0];
    box->SetText(u"x");
    EXPECT_EQ(kept->GetCharacter(), masked ? u'\0' : u'p') << masked;
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIEditBox, LinkSignalAfterTheBoxIsGoneReachesNothing) {
  const size_t before = LinkManager::Instance().connection_count();
  {
    auto box = RichBox();
    ASSERT_EQ(LinkManager::Instance().connection_count(), before + 1);
    // The box is held by its screen and by the local pointer. Detaching it, dropping the fixture's
    // screen and leaving the block release them, and only then can the connection count fall back.
    box->Detach();
    screen.reset();
  }
  // The box took its connection with it: the signal has nothing left to call into freed memory.
  EXPECT_EQ(LinkManager::Instance().connection_count(), before);
  LinkManager::Instance().emit(kTestLinks);
}

TEST_F(GUIEditBox, BadLayoutValuesGiveDefinedBoxes) {
  struct Case {
    const char* attributes;
    int32_t mode;
    char16_t mask;
    int32_t history;
    int32_t maxLength;
    float width;
  };
  // A mode outside the range becomes 2, and widths are limited to 0 up to 100000. History mode and
  // maximum length keep their negative values. The two-byte "é" gives a mask from its first byte
  // alone: 0xC3 taken as a signed char and widened to 16 bits is 0xFFC3.
  const Case cases[] = {
      {R"(maskingchar="")", 2, 0, 2, 0, 0.0f},
      {"maskingchar=\"\xC3\xA9\"", 2, 0xFFC3, 2, 0, 0.0f},
      {R"(mode="7")", 2, 0, 2, 0, 0.0f},
      {R"(mode="-1")", 2, 0, 2, 0, 0.0f},
      {R"(useinputhistory="-1")", 2, 0, -1, 0, 0.0f},
      {R"(maxtextlength="-5")", 2, 0, 2, -5, 0.0f},
      {R"(lineheightfactor="nan")", 2, 0, 2, 0, 0.0f},
      {R"(width="1e30")", 2, 0, 2, 0, 100000.0f},
      {R"(width="-40")", 2, 0, 2, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto box = Box(c.attributes);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetMode(), c.mode);
    EXPECT_EQ(box->GetMaskingChar(), c.mask);
    EXPECT_EQ(box->GetInputHistoryMode(), c.history);
    EXPECT_EQ(box->GetMaxLength(), c.maxLength);
    EXPECT_EQ(box->GetWidth(), c.width);
    // NaN is replaced by 1.3, the same factor the boxes without that attribute have.
    EXPECT_EQ(box->GetLineHeightFactor(), 1.3f);
    box->SetText(u"abc");
    EXPECT_EQ(box->GetLineCount(), 1);
  }
  EXPECT_EQ(Logged("GUIEditBox::GUIEditBox: mode 7 out of range in e, 2 is used"), 1u);
  std::string longText(100000, 'x');
  auto big = Box(R"(multiline="1" width="200" height="50")", "<text>" + longText + "</text>");
  ASSERT_TRUE(big);
  // The long text stays on one line although the box is only 200 wide, and the caret ends up
  // behind its last character.
  EXPECT_EQ(big->GetLines()[0]->GetChunkCount(), 100000);
  EXPECT_EQ(big->GetCaret(), (EditPosition{100000, 0}));
}

TEST_F(GUIEditBox, WhatIsTypedWhileNoBoxHasTheFocusNeverReachesABoxLater) {
  auto box = Box("");
  Show();
  ASSERT_FALSE(box->IsFocused());
  // With no box focused each frame must throw its typed text away. If it were queued instead, the
  // box would receive "wasd" once it gets the focus.
  for (int32_t i = 0; i < 3; ++i) Frame(u"wasd");
  EXPECT_TRUE(input->typed.empty());
  box->SetFocus(true);
  Frame(u"");
  EXPECT_EQ(Text(*box), u"");
  Frame(u"xy");
  EXPECT_EQ(Text(*box), u"xy");
}

// The screens that change handlers found through their box, in order (null for none).
std::vector<GUIScreen*>& ScreensSeen() {
  // Lives for the whole process, so a test that uses it has to clear it first. The pointers own
  // nothing and are only good for comparison while the screen exists.
  static std::vector<GUIScreen*> seen;
  return seen;
}
// A plain function has nowhere to keep its results, so they go to the shared list.
void RecordScreen(const IntrusivePtr<EditBox>& box) { ScreensSeen().push_back(box->GetScreen()); }

TEST_F(GUIEditBox, ABoxFromALayoutHandsItsChangeHandlerItsScreen) {
  ScreensSeen().clear();
  auto box = Focused("");
  box->SetHandler(EditBox::kEventChange, &RecordScreen);
  Frame(u"a");
  ASSERT_EQ(ScreensSeen().size(), 1u);
  EXPECT_EQ(ScreensSeen()[0], static_cast<GUIScreen*>(screen.get()));
  // A box taken off its screen names none.
  box->Detach();
  box->SetText(u"b");
  EXPECT_EQ(box->GetScreen(), nullptr);
}

// The transition's action: pushes the next screen with its box focused, as a screen whose input line
// takes the keyboard at once.
class PushFocused : public TransitionScreen::Action {
 public:
  PushFocused(IntrusivePtr<Screen> next, IntrusivePtr<EditBox> box)
      : next_(std::move(next)), box_(std::move(box)) {}
  // The screen is pushed before its box takes the focus, so the box is already on a managed screen
  // at that point.
  void perform() override {
    GUIManager::Instance().PushScreen(next_, 0, true);
    box_->SetFocus(true);
  }

 private:
  IntrusivePtr<Screen> next_;
  IntrusivePtr<EditBox> box_;
};

TEST_F(GUIEditBox, KeysTypedWhileATransitionIsOnTopNeverReachTheNextScreen) {
  const IntrusivePtr<EditBox> box = Box("");
  // The screen is not shown here. The transition's action pushes it, and this reference is also
  // what the top screen is compared with later.
  const IntrusivePtr<TestScreen> next = screen;
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  transition->SetAction(std::make_unique<PushFocused>(next, box));
  GUIManager& manager = GUIManager::Instance();
  manager.PushScreen(transition, 0, true);
  int32_t frames = 0;
  size_t mostWaiting = 0;  // typed units left waiting after a frame
  // The loop ends when the manager no longer finds the transition, with 200 frames as a limit in
  // case it never goes.
  for (; frames < 200 && manager.FindScreenBySerial(transition->GetSerial()); ++frames) {
    Frame(u"wasd", {}, {kKeyReturn});
    // Read after each frame, so text that waited even once would show in the maximum and not be
    // hidden by a later clean-up.
    mostWaiting = std::max(mostWaiting, input->typed.size());
  }
  ASSERT_FALSE(manager.FindScreenBySerial(transition->GetSerial())) << "the fade lasts 1000 ms";
  // Shows that the transition really stayed up for a while; otherwise the checks for waiting input
  // would prove little.
  EXPECT_GT(frames, 30);
  EXPECT_EQ(mostWaiting, 0u);
  EXPECT_TRUE(input->keyDowns.empty());
  ASSERT_EQ(manager.GetTopScreen(), IntrusivePtr<Screen>(next));
  ASSERT_TRUE(box->IsFocused());
  Frame(u"");
  EXPECT_EQ(Text(*box), u"");
  Frame(u"xy");
  EXPECT_EQ(Text(*box), u"xy");
}

TEST_F(GUIEditBox, OnlyTheTopScreenTakesKeysFromALowerScreenOfModeOne) {
  struct Case {
    const char* what;
    bool lowerFocused;
  };
  for (const Case c : {Case{"lower box focused", true}, Case{"lower box without the focus", false}}) {
    SCOPED_TRACE(c.what);
    const IntrusivePtr<::qlx::GUIEditBox> lower = Box("");
    // Box() replaces the fixture's screen, so the lower one must be kept before the second box is
    // made.
    const IntrusivePtr<TestScreen> lowerScreen = screen;
    lowerScreen->SetInputMode(Screen::kInputBelowTop);
    Show();
    lower->SetFocus(c.lowerFocused);
    const IntrusivePtr<::qlx::GUIEditBox> top = Box("");
    Show();
    top->SetFocus(true);
    top->SetText(u"abc");
    top->SetCaret({3, 0}, false);
    // Home moves the caret from column 3 to 0, so the "xy" typed next lands in front of "abc".
    // This shows that both the key and the characters reached the top box.
    Frame(u"", {}, {kKeyHome});
    Frame(u"xy");
    EXPECT_EQ(Text(*top), u"xyabc");
    EXPECT_EQ(Text(*lower), u"");
    // With the top screen gone the lower box is the keyboard's again.
    GUIManager::Instance().PopScreen(screen);
    lower->SetFocus(true);
    Frame(u"q");
    EXPECT_EQ(Text(*lower), u"q");
    GUIManager::Instance().PopAllScreens();
  }
}

}  // namespace
}  // namespace qlx::test::gui_edit_box_input_test
