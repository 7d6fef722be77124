/*
 * Checks that text passed through StripLinkMarkup or StripAllMarkup can no longer make the rich
 * text builder create a link. CallsFor, from the fixture, counts how often a text reaches the link
 * factory; stripped text must give 0, while unstripped controls show that the counter does react.
 * Fixed rows pin exact results, and generated texts look for code combinations that the rows miss.
 */
#include <random>
#include <string>
#include <vector>

#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/StripMarkup.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "tests/engine/scene/text/LinkCountingFixture.h"

namespace qlx::test {
namespace {

using StripLinkMarkupTest = LinkCountingFixture;

// Cuts each UTF-16 unit to a char, which loses nothing for the ASCII used here; other characters
// could make different texts compare equal.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST_F(StripLinkMarkupTest, KnownRows) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  };
  // Removal has to repeat until nothing changes: taking "#{:a}" out of "#{#{:a}:www|x}" leaves
  // "#{:www|x}", a new link. Other inline codes stay, while line codes go and "\r\n" becomes "\n".
  const Case cases[] = {
      {u"#{#[x]:www|y}", u""},  // removing the line code joins a link
      {u"hi #{:nick|Bob} #{coin}", u"hi  #{coin}"},
      {u"#{:_x}#{!red}a", u"#{!red}a"},
      {u"a\r\nb#[*2]c", u"a\nbc"},
      {u"#[#{]:ip|1}", u":ip|1}"},
      {u"#[#{]#{:ip|1}", u""},
      {u"#{#{:a}:www|x}", u""},
      {u"plain", u"plain"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(Narrow(StripLinkMarkup(c.text)), Narrow(c.expected));
    EXPECT_EQ(CallsFor(StripLinkMarkup(c.text)), 0);
  }
  EXPECT_EQ(CallsFor(u"#{#[x]:www|y}"), 1) << "the unstripped text does reach the factory";
}

TEST_F(StripLinkMarkupTest, GeneratedTextsNeverReachTheLinkFactory) {
  // Whole codes are mixed with loose halves such as "#" and "{", so that removing one piece can
  // join its neighbours into a new opener.
  const std::vector<std::u16string> pieces = {
      u"#{", u"#[",   u"}",       u"]",          u":", u"|",        u"www",  u"nick", u"_",
      u"!",  u"a",    u"\n",      u"\r",         u"#", u"{",        u"[",    u"@",    u"*",
      u"^",  u"coin", u":www|x}", u"0xFF00FF00", u" ", u"#{:nick|", u"#[x]", u"#{!"};
  // The fixed seed repeats the same texts from run to run with a given standard library; the
  // distributions may differ between libraries.
  std::mt19937 random(20261214);
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int32_t> count(1, 24);
  int32_t reachedBefore = 0;
  for (int32_t round = 0; round < 1500; ++round) {
    std::u16string text;
    for (int32_t n = count(random); n > 0; --n) text += pieces[piece(random)];
    const std::u16string safe = StripLinkMarkup(text);
    ASSERT_EQ(CallsFor(safe), 0) << Narrow(text) << " → " << Narrow(safe);
    // Stripping a second time must change nothing, otherwise the first pass left a removable code
    // behind.
    ASSERT_EQ(StripLinkMarkup(safe), safe) << Narrow(text);
    // Counts the inputs that held a live link before stripping; without enough of them the zero
    // counts above would prove little.
    reachedBefore += CallsFor(text) > 0 ? 1 : 0;
  }
  EXPECT_GT(reachedBefore, 100) << "the generated texts do carry links";
}

TEST_F(StripLinkMarkupTest, StripAllLeavesNoOpenerForALaterBrace) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"#{:www|x}", u""},     {u"a}#{:www|b", u"a}:www|b"},     {u"#[x]#{:www|y}", u""},
      {u"#{#[x]:www|y}", u""}, {u"#{!0xFF00FF00}ab#{!}", u"ab"}, {u"plain", u"plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(Narrow(StripAllMarkup(c.text)), Narrow(c.expected));
  }
  // An unclosed opener is harmless until later text supplies the "}". The opener itself must
  // therefore go, and the check appends that brace.
  const std::u16string unclosed = StripAllMarkup(u"#{:www|x");
  EXPECT_EQ(unclosed.find(u"#{"), std::u16string::npos) << Narrow(unclosed);
  EXPECT_EQ(CallsFor(unclosed + u"}"), 0);
  EXPECT_EQ(CallsFor(u"#{:www|x}"), 1) << "the factory does see a plain link";
}

TEST_F(StripLinkMarkupTest, StripAllOfGeneratedTextsStaysInert) {
  const std::vector<std::u16string> pieces = {u"#{", u"#[", u"}", u"]", u":", u"|",       u"www", u"#",
                                              u"{",  u"[",  u"a", u"!", u"_", u"#{:www|", u"#[x]"};
  std::mt19937 random(37);
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int32_t> count(1, 16);
  for (int32_t round = 0; round < 800; ++round) {
    std::u16string text;
    for (int32_t n = count(random); n > 0; --n) text += pieces[piece(random)];
    const std::u16string safe = StripAllMarkup(text);
    ASSERT_EQ(StripAllMarkup(safe), safe) << Narrow(text);
    // The stripped text is placed between other markup, as when it is inserted into a larger
    // string. The "}" right after it would close any opener left inside.
    ASSERT_EQ(CallsFor(u"#{clan5} " + safe + u"}#{!}"), 0) << Narrow(text);
  }
}

}  // namespace
}  // namespace qlx::test
