#include "engine/gui/text/WrapText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/gui/text/MeasureText.h"
#include "engine/scene/text/FontTable.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test::wrap_text_test {
namespace {

using LineList = std::vector<std::u16string>;

std::u16string& Wrap(std::u16string& out, std::u16string_view text, float width, int32_t slot, int32_t limit,
                     LineList* lines = nullptr) {
  return ::qlx::WrapText(out, text, width, slot, limit, lines);
}

Vector2f Measure(int32_t slot, std::u16string_view text) { return ::qlx::MeasureText(slot, text); }

std::string Trace(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The lines of the out text, split at "\n".
LineList Split(const std::u16string& text) {
  LineList lines(1);
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

// The block font: every glyph 8 px wide; the coin icon 16 px.
using WrapText = TextFixture;

TEST_F(WrapText, Table) {
  struct Case {
    std::u16string text;
    float width;
    LineList lines;
  };
  const Case cases[] = {
      {u"", 100.0f, {}},
      {u"aaaa bbbb", 100.0f, {u"aaaa bbbb"}},
      {u"aaaa bbbb", 40.0f, {u"aaaa ", u"bbbb"}},
      // 40 px of text: 4 px over the width fits, 5 px does not.
      {u"aa bb", 36.0f, {u"aa bb"}},
      {u"aa bb", 35.0f, {u"aa ", u"bb"}},
      {u"aaaaaaaaaaaa b", 20.0f, {u"aaaaaaaaaaaa", u"b"}},
      {u"well-known", 20.0f, {u"well-known"}},
      {u"a\n\nb", 100.0f, {u"a", u"", u"b"}},
      {u"a\r\n\r\nb", 100.0f, {u"a", u"", u"b"}},
      {u"a\n", 100.0f, {u"a"}},
      {u"aaaa\nbbbb", 32.0f, {u"aaaa", u"bbbb"}},
      {u"aa   bb", 20.0f, {u"aa", u"bb"}},
      {u"aa\n  bb", 100.0f, {u"aa", u"bb"}},
      {u"  aa\tbb", 100.0f, {u"aa\tbb"}},
      {u"\taa", 100.0f, {u"\taa"}},
      {u"aaaa bbbb cccc", 1.0f, {u"aaaa bbbb cccc"}},
      {u"aaaa bbbb\ncc", 0.0f, {u"aaaa bbbb", u"cc"}},
      // Markup is measured with its line: 16 + 8 + 16 px of "aa #{coin}" fit 40, the "b" after it not.
      {u"aa #{coin}b", 40.0f, {u"aa #{coin}", u"b"}},
      {u"aa #{coin}b", 44.0f, {u"aa #{coin}b"}},
      // Colour codes have no width.
      {u"aa #{!0xFFFF0000}bb#{!}", 40.0f, {u"aa #{!0xFFFF0000}bb#{!}"}},
      // Glyphs laid back over the line's 104 px; "d" lands one blank after a stop onto "b": 120 px.
      {u"#{^96}a#{^0}b#{^96}c#{^0}d", 100.0f, {u"#{^96}a#{^0}b#{^96}c#{^0}", u"d"}},
      {u"#{*96}a#{<-104}b#{*88}c#{*8}d", 100.0f, {u"#{*96}a#{<-104}b#{*88}c#{*8}", u"d"}},
      {u"#[*2]ab#{^96}c#{^0}d", 100.0f, {u"#[*2]ab#{^96}c#{^0}", u"d"}},
      // A line that starts with blanks measures without them once they are dropped: "--x" and a coin fit.
      {u"#{coin}#{coin}#{coin}  --x#{coin}", 40.0f, {u"#{coin}#{coin}", u"#{coin}", u"--x#{coin}"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(Trace(test.text) + " @ " + std::to_string(test.width));
    std::u16string out = u"stale";
    LineList lines = {u"stale"};
    EXPECT_EQ(&Wrap(out, test.text, test.width, 0, 0, &lines), &out);
    EXPECT_EQ(lines, test.lines);
    if (test.lines.empty()) {
      EXPECT_EQ(out, u"");
    } else {
      EXPECT_EQ(Split(out), lines);
    }
  }
}

TEST_F(WrapText, WordLimitAndEmptySlot) {
  std::u16string out;
  EXPECT_EQ(Wrap(out, u"abcdefgh ij", 1000.0f, 7, 5), u"abcde... ij");
  LineList lines;
  Wrap(out, u"abcdefgh ij", 60.0f, 7, 5, &lines);
  EXPECT_EQ(lines, (LineList{u"abcde...", u"ij"}));
}

TEST_F(WrapText, WithoutAnyFontOnlyLineBreaksSplit) {
  FontTable::Instance().Clear();
  log = AttachRecordingLog();
  std::u16string out;
  EXPECT_EQ(Wrap(out, u"aaaa bbbb\ncc", 8.0f, 3, 0), u"aaaa bbbb\ncc");
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"WrapText: no font in slot 3 nor in slot 0"}));
}

using MeasureText = TextFixture;

TEST_F(MeasureText, BlockFontSizes) {
  struct Case {
    std::u16string text;
    Vector2f size;
  };
  const Case cases[] = {
      {u"", Vector2f(0.0f, 0.0f)},
      {u"W", Vector2f(8.0f, 16.0f)},
      {u"WW", Vector2f(16.0f, 16.0f)},
      {u"W\nW", Vector2f(8.0f, 32.0f)},
      {u"#[!0xFF000000]W", Vector2f(10.0f, 16.0f)},
      {u"W#{coin}", Vector2f(24.0f, 16.0f)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(Trace(test.text));
    const Vector2f size = Measure(0, test.text);
    EXPECT_EQ(size.x, test.size.x);
    EXPECT_EQ(size.y, test.size.y);
  }
  const Vector2f fallback = Measure(9, u"W");
  EXPECT_EQ(fallback.x, 8.0f);
}

}  // namespace
}  // namespace qlx::test::wrap_text_test
