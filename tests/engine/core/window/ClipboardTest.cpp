/*
 * Checks copying plain text together with a formatted twin. The plain text goes to SDL's
 * clipboard, and the twin is handed out only while that clipboard still holds what was copied. The
 * fixture starts SDL video before each test and ends it afterwards.
 */
#include "engine/core/window/Clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// SDL's video subsystem (the dummy driver in tests), whose clipboard works without a window.
class Clipboard : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body.
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(Clipboard, EmptyFormattedTextKeepsThePlainTextUnderBoth) {
  ASSERT_TRUE(qlx::CopyToClipboard(u"plain", u""));
  EXPECT_EQ(qlx::PasteFromClipboard(false), u"plain");
  EXPECT_EQ(qlx::PasteFromClipboard(true), u"plain");
}

TEST_F(Clipboard, FormattedTwinLastsUntilSomethingElseIsCopied) {
  const std::u16string plain = u"caf\u00e9 \U0001F600";
  const std::u16string formatted = u"<c=0xFFFF0000>caf\u00e9</c> \U0001F600";
  ASSERT_TRUE(qlx::CopyToClipboard(plain, formatted));
  EXPECT_EQ(qlx::PasteFromClipboard(true), formatted);
  EXPECT_EQ(qlx::PasteFromClipboard(false), plain);
  // SDL returns an allocated UTF-8 string that the caller must release with SDL_free. Other
  // programs see the plain text without the markup.
  char* system = SDL_GetClipboardText();
  EXPECT_STREQ(system, "caf\xC3\xA9 \xF0\x9F\x98\x80");
  SDL_free(system);

  // Another program puts its own text there: the twin is gone.
  ASSERT_EQ(SDL_SetClipboardText("outside <c=0xFF00FF00>x</c>"), 0);
  EXPECT_EQ(qlx::PasteFromClipboard(true), u"outside <c=0xFF00FF00>x</c>");
  EXPECT_EQ(qlx::PasteFromClipboard(false), u"outside <c=0xFF00FF00>x</c>");
}

// The flag is true only when the kept formatted copy was returned. Plain text gives false even if
// it came from our own copy, and so does markup placed there from outside.
TEST_F(Clipboard, OwnCopyFlagTellsWhetherTheKeptFormattedCopyAnswered) {
  const struct {
    const char* what;
    const char* outside;  // set by another program after the copy; null for none
    bool wantFormatted;
    const char16_t* expected;
    bool own;
  } cases[] = {
      {"formatted, still current", nullptr, true, u"#{!red}a", true},
      {"plain, still current", nullptr, false, u"a", false},
      {"formatted, replaced from outside", "#{:x|y}", true, u"#{:x|y}", false},
      {"plain, replaced from outside", "#{:x|y}", false, u"#{:x|y}", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(qlx::CopyToClipboard(u"a", u"#{!red}a"));
    if (c.outside != nullptr) {
      ASSERT_EQ(SDL_SetClipboardText(c.outside), 0);
    }
    // Starts with the opposite of the expected value, so a call that never writes the flag fails.
    bool own = !c.own;
    EXPECT_EQ(qlx::PasteFromClipboard(c.wantFormatted, &own), c.expected) << c.what;
    EXPECT_EQ(own, c.own) << c.what;
  }
}

// Two calls must agree, and 0 isn't an acceptable number.
TEST_F(Clipboard, FormatNumberIsFixed) {
  EXPECT_NE(qlx::ClipboardFormat(), 0u);
  EXPECT_EQ(qlx::ClipboardFormat(), qlx::ClipboardFormat());
}

TEST_F(Clipboard, WithoutVideoNothingIsCopiedOrPasted) {
  // TearDown will quit the subsystem a second time, which SDL ignores once it is no longer
  // running.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL counts references to a subsystem, so this confirms that nothing else keeps video alive.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_FALSE(qlx::CopyToClipboard(u"plain", u"formatted"));
  EXPECT_EQ(qlx::PasteFromClipboard(true), u"");
  EXPECT_EQ(qlx::PasteFromClipboard(false), u"");
}

}  // namespace
