/*
 * Checks helpers that filter, replace and split text, write numbers as text and search for the
 * longest length that fits. Narrow and wide forms of the line splitter run through the same rows.
 * ReplaceAll works in place on its first argument, while the filter and the splitter return new
 * values.
 */
#include "engine/core/text/TextHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// With an empty list, tabs and newlines go and the rest stays, including bytes such as 0xE9 and
// 0x7F. Otherwise only listed characters stay, but a tab or newline is dropped even when listed.
TEST(TextHelpers, FilterStringTable) {
  const struct {
    std::string text;
    std::string allowed;
    std::string expected;
  } cases[] = {
      {"a\tb\nc d", "", "abc d"},
      {"a\tb\nc d", "ab\t\n", "ab"},
      {"hello world", "lo ", "llo ol"},
      {"\xE9x\x7F", "", "\xE9x\x7F"},
      {"", "abc", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(qlx::FilterString(c.text, c.allowed), c.expected) << c.text;
}

TEST(TextHelpers, StringReplaceAllTable) {
  const struct {
    std::string text;
    std::string from;
    std::string to;
    std::string expected;
  } cases[] = {
      {"a.b.c", ".", "::", "a::b::c"},
      {"xx", "x", "xx", "xxxx"},  // replacements are not searched again
      {"aaa", "aa", "a", "aa"},   // matched from the end: a[aa] → aa
      {"abab", "ab", "", ""},
      {"abc", "", "z", "abc"},  // empty from: unchanged
      {"abc", "abcd", "z", "abc"},
      {"ab", "ab", "c", "c"},  // occurrence at position 0
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) {
    // The replacement changes its argument, so it works on a copy of the constant row.
    std::string text = c.text;
    qlx::StringReplaceAll(text, c.from, c.to);
    EXPECT_EQ(text, c.expected) << c.text << " / " << c.from;
  }
}

TEST(TextHelpers, WideReplaceAllAndEndsWith) {
  std::u16string text = u"\u00E9-\u00E9-";
  // The new text contains the searched one, so searching it again would never come to an end.
  qlx::ReplaceAll(text, u"-", u"--");
  EXPECT_EQ(text, u"\u00E9--\u00E9--");
  qlx::ReplaceAll(text, u"", u"x");
  EXPECT_EQ(text, u"\u00E9--\u00E9--");
  EXPECT_TRUE(qlx::EndsWith(u"file.xml", u".xml"));
  EXPECT_TRUE(qlx::EndsWith(u"file.xml", u""));
  // A suffix longer than the text must give false without reading before its start.
  EXPECT_FALSE(qlx::EndsWith(u"xml", u".xml"));
  EXPECT_FALSE(qlx::EndsWith(u"file.XML", u".xml"));
}

// CR LF and LF CR each count as one break, while two equal characters are two breaks with an empty
// line between them. A break at the end adds a last empty line, and empty text is one empty line.
TEST(TextHelpers, SplitLinesTable) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a\r\nb\r", {"a", "b", ""}},
      {"a\n\rb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b", ""}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qlx::SplitLines(c.text), c.lines) << c.text;
    std::vector<std::u16string> wide;
    // Copying char by char is enough because the rows are pure ASCII.
    for (const auto& line : c.lines) wide.emplace_back(line.begin(), line.end());
    const std::u16string wideText(c.text.begin(), c.text.end());
    EXPECT_EQ(qlx::SplitLines(wideText), wide) << c.text;
    EXPECT_EQ(qlx::SplitWideLines(wideText), wide) << c.text;
  }
}

// INT64_MIN has no positive counterpart in int64_t, so a conversion that simply negates first
// would overflow on it.
TEST(TextHelpers, Int64ToStringCoversTheWholeRange) {
  struct Case {
    int64_t value;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{-1, "-1"}, Case{1000000, "1000000"},
                        Case{-42424242424, "-42424242424"}, Case{INT64_MAX, "9223372036854775807"},
                        Case{INT64_MIN, "-9223372036854775808"}}) {
    EXPECT_EQ(qlx::Int64ToString(c.value), c.text);
  }
}

// Hex output has uppercase digits and no leading zeros. Floats get six decimals, and a tiny
// negative value rounds to zero but keeps its sign.
TEST(TextHelpers, FormatHex64AndFloatToString) {
  EXPECT_EQ(qlx::FormatHex64(0), "0x0");
  EXPECT_EQ(qlx::FormatHex64(0xABCDEF12u), "0xABCDEF12");
  EXPECT_EQ(qlx::FormatHex64(UINT64_MAX), "0xFFFFFFFFFFFFFFFF");
  EXPECT_EQ(qlx::FloatToString(1.5), "1.500000");
  EXPECT_EQ(qlx::FloatToString(-0.0000004), "-0.000000");
  EXPECT_EQ(qlx::FloatToString(2.675), "2.675000");
  EXPECT_EQ(qlx::FloatToString(1e20), "100000000000000000000.000000");
}

// The predicate is monotone: once a length doesn't fit, no longer one does. A limit of 0 gives 0,
// and a limit beyond the length gives the whole length.
TEST(TextHelpers, LongestFittingLengthFindsTheLastLengthThatFits) {
  struct Case {
    size_t length;
    size_t limit;  // lengths up to this fit
    size_t expected;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{10, 0, 0}, Case{10, 1, 1}, Case{10, 7, 7}, Case{10, 9, 9},
                        Case{10, 10, 10}, Case{10, 50, 10}, Case{24000, 12345, 12345}}) {
    size_t asked = 0;
    const size_t found = qlx::LongestFittingLength(c.length, [&](size_t length) {
      ++asked;
      return length <= c.limit;
    });
    EXPECT_EQ(found, c.expected) << c.length << " " << c.limit;
    // Bounds the number of predicate calls. 24000 lies below 2^15, so repeated halving needs about
    // 15, while trying lengths one by one up to 12345 would fail here.
    EXPECT_LE(asked, 17u) << c.length << " " << c.limit;
  }
}

}  // namespace
