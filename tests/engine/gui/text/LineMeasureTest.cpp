#include "engine/gui/text/LineMeasure.h"

#include <string>
#include <vector>

#include "engine/gui/text/MeasureText.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/scene/text/TextFixture.h"

namespace qlx::test {
namespace {

// The block font: every glyph 8 px wide; the coin icon 16 px. Slot 1: a font with only a "B", 8 px.
class LineMeasure : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    Font::Load(1, "/sample/font/hostile.xml");
  }
};

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A piece of the line: appended unmeasured, or appended and measured to the width.
struct Step {
  std::u16string text;
  bool measured;
  float width;
};

Step Extend(std::u16string text, float width) { return Step{std::move(text), true, width}; }
Step Append(std::u16string text) { return Step{std::move(text), false, 0.0f}; }

TEST_F(LineMeasure, GrowingLinesMeasureAsWhole) {
  const std::vector<Step> cases[] = {
      // Back stops into the gap left of a glyph laid at 96, then onto "b".
      {Extend(u"#{^96}", 0), Extend(u"a", 8), Extend(u"#{^0}", 8), Extend(u"b", 104), Extend(u"#{^96}", 104),
       Append(u"c"), Extend(u"#{^0}", 104), Extend(u"d", 120)},
      {Extend(u"#{*96}", 0), Extend(u"a", 8), Extend(u"#{<-104}", 8), Extend(u"b", 104)},
      {Append(u"ab"), Extend(u"#{coin}", 32)},
      // An empty line lays a blank; the bar is 2 px wider than the line.
      {Extend(u"#[!0xFF000000]", 10), Extend(u"W", 10)},
      // Right-aligned: the blank's 8 px, then the text's.
      {Extend(u"#[*2]", 8), Extend(u"ab", 16)},
      // A last "#", and a "#{" without "}" yet: each is drawn as the whole line draws it so far.
      {Extend(u"ab#", 24), Extend(u"{coin}", 32)},
      {Extend(u"x#{ab", 32), Extend(u"}", 48)},
      // A font code lays the line again: slot 1 has no "a" nor "b" (each 1 px on, nothing drawn).
      {Extend(u"ab", 16), Extend(u"#[@1]", 0), Extend(u"B", 8)},
      {Extend(u"#[@9]a", 8)},
  };
  for (const std::vector<Step>& steps : cases) {
    ::qlx::LineMeasure measure(0);
    std::u16string line;
    for (const Step& step : steps) {
      line += step.text;
      SCOPED_TRACE(Narrow(line));
      if (!step.measured) {
        measure.Append(step.text);
        continue;
      }
      const float width = measure.Extend(step.text);
      EXPECT_EQ(width, step.width);
      EXPECT_EQ(width, MeasureText(0, line).x);
    }
  }
}

// A centred or right-aligned line is moved whole; only its background bar, from 0 to the block's width
// (the line's extent from min(0, left) to max(0, right), and 2 px more), can give it another width than
// the same line left-aligned.
TEST_F(LineMeasure, AlignedLinesMeasureAsWhole) {
  const std::vector<Step> cases[] = {
      // Without a bar the line's own extent: stops behind the pen into gaps, and onto a glyph one blank
      // after the pen ("e" at 56, after "d" at 40), as in a left-aligned line.
      {Extend(u"#[*0]", 8), Extend(u"ab", 16), Extend(u"#{^96}c", 104), Extend(u"#{^40}d", 104),
       Extend(u"#{^0}e", 104)},
      {Extend(u"#[*2]#{^96}", 0), Extend(u"a", 8), Extend(u"#{^0}b", 104), Extend(u"#{^12}#{^40}c", 104)},
      // Laid from -20 to -4: left-aligned the bar [0, 22] and the line [-20, -4]; moved, the line lies on
      // the bar.
      {Extend(u"#[!0xFF000000]#{<-20}ab", 42)},
      {Extend(u"#[*2]#[!0xFF000000]#{<-20}ab", 22)},
      {Extend(u"#[*0]#[!0xFF000000]", 10), Extend(u"#{<-20}a", 22), Extend(u"b", 22)},
      // Centred on a floor: the line [-3, 5] moves by 5 - floor(1 / 2) onto the bar [0, 10].
      {Extend(u"#[*0]#[!0xFF000000]#{<-3}a", 10)},
      // The code may come late in the line; an alignment other than 0 and 2 is left.
      {Extend(u"#{<-20}ab", 16), Extend(u"#[!0xFF000000]", 42), Extend(u"#[*2]", 22), Extend(u"c", 26)},
      {Extend(u"#[*5]#[!0xFF000000]#{<-20}ab", 42)},
  };
  for (const std::vector<Step>& steps : cases) {
    ::qlx::LineMeasure measure(0);
    std::u16string line;
    for (const Step& step : steps) {
      line += step.text;
      SCOPED_TRACE(Narrow(line));
      const float width = measure.Extend(step.text);
      EXPECT_EQ(width, step.width);
      EXPECT_EQ(width, MeasureText(0, line).x);
    }
  }
}

TEST_F(LineMeasure, ClearStartsAnEmptyLine) {
  ::qlx::LineMeasure measure(0);
  EXPECT_EQ(measure.Extend(u"#[*2]#{^96}a#{^0}"), 8.0f);
  measure.Clear();
  EXPECT_EQ(measure.Extend(u"ab"), 16.0f);
  EXPECT_EQ(measure.Extend(u"#{^4}c"), 32.0f) << "a stop onto \"a\" goes on one blank after the pen";
}

TEST_F(LineMeasure, LeavesNoGradientOnTheFont) {
  ::qlx::LineMeasure measure(0);
  EXPECT_EQ(measure.Extend(u"#{!0xFF000001!0xFF000002}a"), 8.0f);
  EXPECT_FALSE(Block()->HasGradient());
  EXPECT_EQ(measure.Extend(u"b"), 16.0f);
  EXPECT_FALSE(Block()->HasGradient());
}

}  // namespace
}  // namespace qlx::test
