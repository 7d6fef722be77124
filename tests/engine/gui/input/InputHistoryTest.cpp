/*
 * Checks two small input helpers. The history keeps entered lines and a cursor, which Add sets to
 * the last line and which Back and Forward move while they copy a line into the caller's text. The
 * rectangle test takes a point and two opposite corners.
 */
#include "engine/gui/input/InputHistory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/input/IsPointInRect.h"

namespace qlx::test::input_history_test {
namespace {

using History = ::qlx::InputHistory;

TEST(InputHistory, AddSkipsEmptyAndRepeatedLinesAndPointsAtTheLast) {
  History history;
  history.Add(u"");
  EXPECT_EQ(history.GetCursor(), -1);
  history.Add(u"hello");
  history.Add(u"hello");
  history.Add(u"");
  history.Add(u"again");
  EXPECT_EQ(history.GetLines(), (std::vector<std::u16string>{u"hello", u"again"}));
  EXPECT_EQ(history.GetCursor(), 1);
  // Moves the cursor off the end to show that a repeated line, though not stored again, still
  // brings it back to the last one.
  history.SetCursor(0);
  history.Add(u"again");
  EXPECT_EQ(history.GetLines().size(), 2u);
  EXPECT_EQ(history.GetCursor(), 1);
}

TEST(InputHistory, BackAndForward) {
  struct Case {
    const char* name;
    std::vector<std::u16string> lines;
    int32_t cursor;
    bool forward;
    bool answer;
    std::u16string text;  // starts as "old"
    int32_t cursorAfter;
  };
  // Back copies the line at the cursor and then steps down, stopping at 0; Forward steps up first
  // and then copies. From cursor 1 in {a, b}, Back gives b and leaves 0, and Forward then gives b
  // again and leaves 1. A false answer leaves the text as it was, and so does Back from a negative
  // cursor, although that answers true.
  const std::vector<Case> cases = {
      {"back, empty", {}, -1, false, false, u"old", -1},
      {"forward, empty", {}, -1, true, false, u"old", -1},
      {"back, negative cursor", {u"a", u"b"}, -1, false, true, u"old", -1},
      {"forward, negative cursor", {u"a", u"b"}, -1, true, true, u"a", 0},
      {"back, at 0", {u"a", u"b"}, 0, false, true, u"a", 0},
      {"forward, at 0", {u"a", u"b"}, 0, true, true, u"b", 1},
      {"back, at the end", {u"a", u"b"}, 1, false, true, u"b", 0},
      {"forward, at the end", {u"a", u"b"}, 1, true, false, u"old", 1},
  };
  for (const Case& c : cases) {
    History history;
    for (const std::u16string& line : c.lines) history.Add(line);
    // Set after the lines are added, because each Add moves the cursor.
    history.SetCursor(c.cursor);
    std::u16string text = u"old";
    const bool answer = c.forward ? history.Forward(text) : history.Back(text);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(history.GetCursor(), c.cursorAfter) << c.name;
  }
}

TEST(IsPointInRect, CornersInAnyOrderEdgesIncluded) {
  struct Case {
    Vector2f point, a, b;
    bool inside;
  };
  // The edges have a small tolerance: 10.00005 still counts as inside an edge at 10, while 10.001
  // does not.
  const std::vector<Case> cases = {
      {{5, 5}, {0, 0}, {10, 10}, true},        {{5, 5}, {10, 10}, {0, 0}, true},
      {{10, 0}, {0, 10}, {10, 0}, true},       {{10.00005f, 5}, {0, 0}, {10, 10}, true},
      {{10.001f, 5}, {0, 0}, {10, 10}, false}, {{-1, 5}, {0, 0}, {10, 10}, false},
      {{5, 10.5f}, {0, 0}, {10, 10}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(::qlx::IsPointInRect(c.point, c.a, c.b), c.inside) << c.point.x << "," << c.point.y;
  }
}

}  // namespace
}  // namespace qlx::test::input_history_test
